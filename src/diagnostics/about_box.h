#pragma once
// The About box: the program's name and version, and a start of the system information tool.
#include "platform/forms/controls.h"
#include "platform/forms/registry.h"
#include "platform/sysinfo/sysinfo.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>

class Program;

// The program's version; the build may set it.
#ifndef QX7310_VERSION_MAJOR
#define QX7310_VERSION_MAJOR 1
#endif
#ifndef QX7310_VERSION_MINOR
#define QX7310_VERSION_MINOR 0
#endif
#ifndef QX7310_VERSION_REVISION
#define QX7310_VERSION_REVISION 0
#endif

namespace about {
constexpr int kMajor = QX7310_VERSION_MAJOR;
constexpr int kMinor = QX7310_VERSION_MINOR;
constexpr int kRevision = QX7310_VERSION_REVISION;
// "Version 2.3.1" for 2, 3, 1.
QString versionText(int major, int minor, int revision);
// A registry value's bytes as the box reads them: the text of a text value (a closing zero
// dropped), "&h" and two hexadecimal digits per byte, most significant first, for a number;
// nothing for any other type.
std::optional<QString> valueText(uint32_t type, QByteArray bytes);

extern const char* const kToolKey;           // value "PATH": the tool's full path
extern const char* const kToolLocationKey;   // value "MSINFO": the tool's folder
extern const char* const kUnavailable;
constexpr uint32_t kKeyAccess = 0x2003F;
constexpr int kValueBufferSize = 1024;
}  // namespace about

class frmAbout final : public forms::Form {
    Q_OBJECT
public:
    explicit frmAbout(Program& program);
    void Form_Load() override;

    void StartSysInfo();
    bool GetKeyValue(uint32_t KeyRoot, const QString& KeyName, const QString& SubKeyRef, QString& KeyVal);

    void cmdOK_Click();
    void cmdSysInfo_Click();

    // The registry, file test and program starter it reaches the system through.
    void setSystem(sysinfo::System system) { system_ = std::move(system); }
    const sysinfo::System& system() const { return system_; }

    forms::Label* lblTitle;
    forms::Label* lblVersion;
    QLabel* picIcon;
    forms::Label* lblDescription;
    forms::Label* lblDisclaimer;
    forms::Button* cmdOK;
    forms::Button* cmdSysInfo;

private:
    Program& program_;
    sysinfo::System system_;
};
