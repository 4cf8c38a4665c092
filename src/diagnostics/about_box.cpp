/*
 * Builds the About window and, on request, looks up the system information tool in the registry
 * and starts it. The constructor lays out the controls with provisional captions, and Form_Load
 * puts in the application title and version. The button leads to StartSysInfo, which reads the
 * tool's location through GetKeyValue, with valueText turning the raw bytes into text. Whatever
 * fails on the way ends in one message box.
 */
#include "diagnostics/about_box.h"

#include "app/program.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QPainter>
#include <QPixmap>
#include <QVBoxLayout>

namespace about {

const char* const kToolKey = "SOFTWARE\\Microsoft\\Shared Tools\\MSINFO";
const char* const kToolLocationKey = "SOFTWARE\\Microsoft\\Shared Tools Location";
const char* const kUnavailable = "System Information Is Unavailable At This Time";

QString versionText(int major, int minor, int revision)
{
    return QStringLiteral("Version %1.%2.%3").arg(major).arg(minor).arg(revision);
}

std::optional<QString> valueText(uint32_t type, QByteArray bytes)
{
    // The cut comes before the type is looked at, so a number whose last byte is zero loses that
    // byte too: 34 12 00 00 becomes "&h001234", the same value with two digits fewer. Only one
    // zero is dropped.
    if (!bytes.isEmpty() && bytes.back() == '\0')
        bytes.chop(1);
    if (type == sysinfo::kTypeText)
        return QString::fromLatin1(bytes);
    if (type == sysinfo::kTypeNumber) {
        QString text = QStringLiteral("&h");
        // Runs from the last byte to the first because the lowest byte is stored first. The index
        // is signed so that the loop can end below 0, and no bytes at all leave a bare "&h".
        for (qsizetype i = bytes.size() - 1; i >= 0; --i)
            text += QStringLiteral("%1").arg(static_cast<uint8_t>(bytes[i]), 2, 16, QLatin1Char('0')).toUpper();
        return text;
    }
    return std::nullopt;
}

}  // namespace about

namespace {

// The program's icon: the chip on its board.
QPixmap programIcon()
{
    QPixmap pixmap(48, 48);
    // A new pixmap has undefined content, so it is cleared before anything is drawn.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(90, 90, 90), 2));
    // Four pins on each side, at 13, 20, 27 and 34; they end at 9 and 39, the edges of the body
    // drawn next.
    for (int i = 0; i < 4; ++i) {
        const int at = 13 + 7 * i;
        p.drawLine(at, 2, at, 9);
        p.drawLine(at, 39, at, 46);
        p.drawLine(2, at, 9, at);
        p.drawLine(39, at, 46, at);
    }
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(QColor(40, 40, 48));
    p.drawRoundedRect(QRectF(9, 9, 30, 30), 3, 3);
    p.setPen(QColor(120, 220, 120));
    QFont f = p.font();
    f.setBold(true);
    f.setPixelSize(11);
    p.setFont(f);
    p.drawText(QRectF(9, 9, 30, 30), Qt::AlignCenter, QStringLiteral("QX"));
    return pixmap;
}

}  // namespace

frmAbout::frmAbout(Program& program)
    : forms::Form(program.registry(), QStringLiteral("frmAbout"), QStringLiteral("About MyApp")),
      program_(program),
      system_(sysinfo::desktopSystem())
{
    auto* central = new QWidget(this);
    setCentralWidget(central);
    auto* column = new QVBoxLayout(central);

    auto* top = new QHBoxLayout;
    column->addLayout(top);
    picIcon = new QLabel(central);
    picIcon->setObjectName(QStringLiteral("picIcon"));
    picIcon->setPixmap(programIcon());
    picIcon->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    top->addWidget(picIcon, 0, Qt::AlignTop);

    auto* texts = new QVBoxLayout;
    top->addLayout(texts, 1);
    lblTitle = new forms::Label(central, QStringLiteral("lblTitle"), QStringLiteral("QX7310 Evaluation Software"), true);
    QFont titleFont = lblTitle->font();
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.4);
    lblTitle->setFont(titleFont);
    texts->addWidget(lblTitle);
    lblVersion = new forms::Label(central, QStringLiteral("lblVersion"), QStringLiteral("Preliminary Version"));
    texts->addWidget(lblVersion);
    lblDescription = new forms::Label(central, QStringLiteral("lblDescription"),
                                      QStringLiteral("Interactive evaluation of the QX7310 device power supply"));
    texts->addWidget(lblDescription);
    texts->addStretch(1);

    auto* rule = new QFrame(central);
    rule->setFrameShape(QFrame::HLine);
    rule->setFrameShadow(QFrame::Sunken);
    column->addWidget(rule);

    auto* bottom = new QHBoxLayout;
    column->addLayout(bottom);
    lblDisclaimer = new forms::Label(central, QStringLiteral("lblDisclaimer"), QString());
    lblDisclaimer->setWordWrap(true);
    bottom->addWidget(lblDisclaimer, 1);
    auto* buttons = new QVBoxLayout;
    bottom->addLayout(buttons);
    cmdOK = new forms::Button(central, QStringLiteral("cmdOK"), QStringLiteral("OK"), [this] { cmdOK_Click(); });
    cmdOK->setDefault(true);
    buttons->addWidget(cmdOK);
    cmdSysInfo = new forms::Button(central, QStringLiteral("cmdSysInfo"), QStringLiteral("&System Info..."),
                                   [this] { cmdSysInfo_Click(); });
    buttons->addWidget(cmdSysInfo);
    // Both buttons have to exist by now, as OK takes its least width from the wider caption's size
    // hint.
    cmdOK->setMinimumWidth(cmdSysInfo->sizeHint().width());
    column->setContentsMargins(14, 12, 14, 12);
}

void frmAbout::Form_Load()
{
    const QString& title = program_.services().applicationTitle;
    setWindowTitle(QStringLiteral("About ") + title);
    lblVersion->setCaption(about::versionText(about::kMajor, about::kMinor, about::kRevision));
    lblTitle->setCaption(title);
}

void frmAbout::cmdOK_Click()
{
    unload();
}

void frmAbout::cmdSysInfo_Click()
{
    StartSysInfo();
}

// The second key is read only when reading the first one fails. A PATH value that is found but
// names no existing file leads straight to the message, without a try at the folder. From the
// folder "C:\Tools" the second way makes "C:\Tools\MSINFO32.EXE".
void frmAbout::StartSysInfo()
{
    // A start of a path with no file behind it fails like any other start error.
    auto startFile = [this](const QString& path) {
        // Each pointer is tested before its use, so a system set without a file test or starter
        // also counts as a failed start.
        return system_.files && system_.files->exists(path) && system_.starter && system_.starter->start(path);
    };
    QString SysInfoPath;
    bool started = false;
    if (GetKeyValue(sysinfo::kLocalMachine, QString::fromLatin1(about::kToolKey), QStringLiteral("PATH"), SysInfoPath))
        started = startFile(SysInfoPath);
    else if (GetKeyValue(sysinfo::kLocalMachine, QString::fromLatin1(about::kToolLocationKey), QStringLiteral("MSINFO"),
                         SysInfoPath))
        started = startFile(SysInfoPath + QStringLiteral("\\MSINFO32.EXE"));
    if (!started)
        program_.boxes().show(QString::fromLatin1(about::kUnavailable), program_.services().applicationTitle,
                              forms::Icon::None, forms::Buttons::Ok);
}

// Returns true once the value has been read, even if valueText has no text for its type; KeyVal
// then keeps what the caller had in it. Each failure clears KeyVal and returns false.
bool frmAbout::GetKeyValue(uint32_t KeyRoot, const QString& KeyName, const QString& SubKeyRef, QString& KeyVal)
{
    if (!system_.registry) {
        KeyVal.clear();
        return false;
    }
    sysinfo::Registry& registry = *system_.registry;
    uint32_t hKey = 0;
    if (registry.RegOpenKeyExA(KeyRoot, KeyName.toLatin1().toStdString(), 0, about::kKeyAccess, &hKey) !=
        sysinfo::kSuccess) {
        KeyVal.clear();
        registry.RegCloseKey(hKey);
        return false;
    }
    QByteArray buffer(about::kValueBufferSize, '\0');
    // Goes in as the room in the buffer and comes back as the number of bytes of the value.
    uint32_t size = about::kValueBufferSize;
    uint32_t type = 0;
    if (registry.RegQueryValueExA(hKey, SubKeyRef.toLatin1().toStdString(), nullptr, &type,
                                  reinterpret_cast<uint8_t*>(buffer.data()), &size) != sysinfo::kSuccess) {
        KeyVal.clear();
        registry.RegCloseKey(hKey);
        return false;
    }
    // Has to come before valueText, which drops a single closing zero and would otherwise keep the
    // rest of the buffer's zero filling. A stored "C:\A" with its zero gives size 5, and four
    // characters remain. The minimum keeps a reported size above 1024 from counting.
    buffer.truncate(std::min<qsizetype>(size, buffer.size()));
    if (std::optional<QString> text = about::valueText(type, buffer))
        KeyVal = *text;
    registry.RegCloseKey(hKey);
    return true;
}
