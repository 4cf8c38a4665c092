#pragma once
// What the About box needs of the operating system: reading registry values, testing whether a
// file exists and starting another program by its path. This machine has no registry of that
// kind, so the registry here is an in-memory one; a desktop run starts with it empty.
#include <QString>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace sysinfo {

// Root keys and value types as the registry functions know them.
constexpr uint32_t kLocalMachine = 0x80000002;
constexpr uint32_t kCurrentUser = 0x80000001;
constexpr uint32_t kTypeText = 1;
constexpr uint32_t kTypeExpandText = 2;
constexpr uint32_t kTypeBinary = 3;
constexpr uint32_t kTypeNumber = 4;

// Results of the registry functions: 0 is success.
constexpr long kSuccess = 0;
constexpr long kFileNotFound = 2;
constexpr long kInvalidHandle = 6;
constexpr long kMoreData = 234;

class Registry {
public:
    virtual ~Registry() = default;
    // Opens key (ANSI text) under root; writes the key's handle.
    virtual long RegOpenKeyExA(uint32_t root, const std::string& key, uint32_t options, uint32_t access,
                               uint32_t* handle) = 0;
    // Reads one value into buffer: on entry *size is the buffer's size in bytes, on return the
    // value's size (also when the buffer is too small, with kMoreData).
    virtual long RegQueryValueExA(uint32_t handle, const std::string& valueName, uint32_t* reserved, uint32_t* type,
                                  uint8_t* buffer, uint32_t* size) = 0;
    virtual long RegCloseKey(uint32_t handle) = 0;
};

// A registry held in memory. Key and value names match regardless of letter case, as the
// system registry's do. It logs every call so tests can see what was asked and closed.
class MemoryRegistry : public Registry {
public:
    // Stores the text's ANSI bytes; withTerminator adds the closing zero byte to the stored size.
    void setText(uint32_t root, const std::string& key, const std::string& valueName, const std::string& text,
                 bool withTerminator = true, uint32_t type = kTypeText);
    // Stores a 32-bit number, least significant byte first.
    void setNumber(uint32_t root, const std::string& key, const std::string& valueName, uint32_t number);
    void setBytes(uint32_t root, const std::string& key, const std::string& valueName, uint32_t type,
                  std::vector<uint8_t> bytes);
    // A key with no values.
    void addKey(uint32_t root, const std::string& key);

    long RegOpenKeyExA(uint32_t root, const std::string& key, uint32_t options, uint32_t access,
                       uint32_t* handle) override;
    long RegQueryValueExA(uint32_t handle, const std::string& valueName, uint32_t* reserved, uint32_t* type,
                          uint8_t* buffer, uint32_t* size) override;
    long RegCloseKey(uint32_t handle) override;

    struct Call {
        std::string what;        // "open", "query", "close"
        uint32_t root = 0, options = 0, access = 0, handle = 0;
        std::string name;        // key for open, value name for query
        uint32_t bufferSize = 0; // query: the size passed in
        long result = 0;
    };
    const std::vector<Call>& calls() const { return calls_; }
    // Keys opened and not yet closed.
    int openKeys() const { return static_cast<int>(open_.size()); }

private:
    struct Value { uint32_t type; std::vector<uint8_t> bytes; };
    using Key = std::map<std::string, Value>;
    static std::string fold(const std::string& name);
    Key& keyAt(uint32_t root, const std::string& key);

    std::map<std::pair<uint32_t, std::string>, Key> keys_;
    std::map<uint32_t, std::pair<uint32_t, std::string>> open_;
    uint32_t nextHandle_ = 0x100;
    std::vector<Call> calls_;
};

class Files {
public:
    virtual ~Files() = default;
    virtual bool exists(const QString& path) const = 0;
};

// Starts a program by its path, in a normal window with the focus, without waiting for it;
// false when it could not be started.
class ProgramStarter {
public:
    virtual ~ProgramStarter() = default;
    virtual bool start(const QString& path) = 0;
};

// The machine's own file test: an existing regular file.
class DesktopFiles : public Files {
public:
    bool exists(const QString& path) const override;
};

// Starts exactly the file at path, with no arguments and no shell, and only an existing
// executable file; anything else is refused without starting anything.
class DesktopStarter : public ProgramStarter {
public:
    bool start(const QString& path) override;
    static bool startable(const QString& path);
};

// ---- stand-ins for tests ----

class KnownFiles : public Files {
public:
    bool exists(const QString& path) const override { return paths.count(path) != 0; }
    std::set<QString> paths;
};

class RecordingStarter : public ProgramStarter {
public:
    // Records the start; an empty path or a starter set to fail starts nothing.
    bool start(const QString& path) override;
    std::vector<QString> started;   // programs started, in order
    std::vector<QString> failed;    // starts that failed
    bool succeed = true;            // false: every start fails, as for a file that will not run
};

struct System {
    std::shared_ptr<Registry> registry;
    std::shared_ptr<Files> files;
    std::shared_ptr<ProgramStarter> starter;
};

// This machine's: an empty registry, the real file test and the real starter.
System desktopSystem();

}  // namespace sysinfo
