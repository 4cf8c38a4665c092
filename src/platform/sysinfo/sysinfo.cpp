/*
 * Supplies an in-memory registry, a file test and program starters behind small interfaces.
 * Registry values are stored by the setters, then read by opening a key, querying through its
 * handle and closing it. Storing and lookup both pass names through fold(), which is what makes
 * them match in any letter case. Opens, queries and closes are logged with their results, failures
 * included.
 */
#include "platform/sysinfo/sysinfo.h"

#include <QFileInfo>
#include <QProcess>
#include <algorithm>
#include <cctype>
#include <cstring>

namespace sysinfo {

std::string MemoryRegistry::fold(const std::string& name)
{
    std::string folded = name;
    // std::tolower is undefined for negative values other than EOF, so the bytes are taken as
    // unsigned char.
    std::transform(folded.begin(), folded.end(), folded.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return folded;
}

MemoryRegistry::Key& MemoryRegistry::keyAt(uint32_t root, const std::string& key)
{
    // Creates the key if it is absent, so the setters need no addKey() first. The path is one flat
    // string: storing under a nested key does not create its parents.
    return keys_[{root, fold(key)}];
}

void MemoryRegistry::addKey(uint32_t root, const std::string& key)
{
    keyAt(root, key);
}

void MemoryRegistry::setBytes(uint32_t root, const std::string& key, const std::string& valueName, uint32_t type,
                              std::vector<uint8_t> bytes)
{
    // An existing value of the same name is replaced, type included.
    keyAt(root, key)[fold(valueName)] = Value{type, std::move(bytes)};
}

void MemoryRegistry::setText(uint32_t root, const std::string& key, const std::string& valueName,
                             const std::string& text, bool withTerminator, uint32_t type)
{
    std::vector<uint8_t> bytes(text.begin(), text.end());
    // The terminator counts in the stored size: "abc" takes 4 bytes with it and 3 without.
    if (withTerminator)
        bytes.push_back(0);
    setBytes(root, key, valueName, type, std::move(bytes));
}

void MemoryRegistry::setNumber(uint32_t root, const std::string& key, const std::string& valueName, uint32_t number)
{
    std::vector<uint8_t> bytes(4);
    // 0x01020304 is stored as 04 03 02 01.
    for (int i = 0; i < 4; ++i)
        bytes[i] = static_cast<uint8_t>(number >> (8 * i));
    setBytes(root, key, valueName, kTypeNumber, std::move(bytes));
}

long MemoryRegistry::RegOpenKeyExA(uint32_t root, const std::string& key, uint32_t options, uint32_t access,
                                   uint32_t* handle)
{
    Call call{"open", root, options, access, 0, key, 0, kSuccess};
    auto it = keys_.find({root, fold(key)});
    if (it == keys_.end()) {
        call.result = kFileNotFound;
    } else {
        // Opening the same key twice gives two handles, and each needs its own close.
        const uint32_t h = nextHandle_++;
        open_[h] = it->first;
        if (handle)
            *handle = h;
        call.handle = h;
    }
    calls_.push_back(call);
    return call.result;
}

long MemoryRegistry::RegQueryValueExA(uint32_t handle, const std::string& valueName, uint32_t* /*reserved*/,
                                      uint32_t* type, uint8_t* buffer, uint32_t* size)
{
    Call call{"query", 0, 0, 0, handle, valueName, size ? *size : 0, kSuccess};
    auto open = open_.find(handle);
    if (open == open_.end()) {
        call.result = kInvalidHandle;
        calls_.push_back(call);
        return call.result;
    }
    // No method here removes a key, so the one behind an open handle still exists and this lookup
    // inserts nothing.
    const Key& key = keys_[open->second];
    auto it = key.find(fold(valueName));
    if (it == key.end()) {
        call.result = kFileNotFound;
        calls_.push_back(call);
        return call.result;
    }
    const Value& value = it->second;
    const auto needed = static_cast<uint32_t>(value.bytes.size());
    if (type)
        *type = value.type;
    // A short buffer is left untouched: a 10-byte value with *size 4 returns kMoreData and sets
    // *size to 10. A null buffer skips this test, so a caller can ask for the size alone and get
    // kSuccess.
    if (buffer && size && *size < needed) {
        *size = needed;
        call.result = kMoreData;
    } else {
        // An empty vector may have a null data(), which memcpy must not be given even for zero
        // bytes.
        if (buffer && !value.bytes.empty())
            std::memcpy(buffer, value.bytes.data(), needed);
        if (size)
            *size = needed;
    }
    calls_.push_back(call);
    return call.result;
}

long MemoryRegistry::RegCloseKey(uint32_t handle)
{
    Call call{"close", 0, 0, 0, handle, {}, 0, kSuccess};
    // A second close of the same handle erases nothing and reports kInvalidHandle.
    if (open_.erase(handle) == 0)
        call.result = kInvalidHandle;
    calls_.push_back(call);
    return call.result;
}

bool DesktopFiles::exists(const QString& path) const
{
    return !path.isEmpty() && QFileInfo(path).isFile();
}

bool DesktopStarter::startable(const QString& path)
{
    if (path.isEmpty())
        return false;
    const QFileInfo info(path);
    return info.isFile() && info.isExecutable();
}

// The absolute path matters: a bare file name could be looked up in the search path instead of the
// current directory.
bool DesktopStarter::start(const QString& path)
{
    if (!startable(path))
        return false;
    // The program itself, no arguments: nothing in the path is read by a shell.
    return QProcess::startDetached(QFileInfo(path).absoluteFilePath(), QStringList());
}

bool RecordingStarter::start(const QString& path)
{
    if (!succeed || path.isEmpty()) {
        failed.push_back(path);
        return false;
    }
    started.push_back(path);
    return true;
}

System desktopSystem()
{
    // Each call builds new objects, so two Systems do not share registry contents.
    return System{std::make_shared<MemoryRegistry>(), std::make_shared<DesktopFiles>(),
                  std::make_shared<DesktopStarter>()};
}

}  // namespace sysinfo
