/*
 * The fixture builds an App on a USB link, with or without a simulated board, and drives its
 * controls as a user would. The link's log, the register image and the controls' texts are then
 * compared with what a step should have led to. App owns the link while the fixture keeps a plain
 * pointer to it, so make() and destroy() must change both together. The check functions combine
 * these parts: they clear the log or build a fresh program, set a control by name and compare the
 * results.
 */
#include "support/fixture.h"

#include "link/text_routines.h"
#include "platform/forms/controls.h"
#include "front_panel/front_panel.h"
#include "platform/simboard/simboard.h"
#include "registers/main_window.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QFileInfo>
#include <QLabel>
#include <QLayout>
#include <QTest>
#include <functional>

QString firmwareFolder()
{
    return QFileInfo(QStringLiteral(QX_FIRMWARE_FILE)).absolutePath();
}

QString bitsOf(int32_t word)
{
    // Bits above 23 are left out: 0x000005 gives twenty-one zeros and then 101.
    QString s;
    for (int bit = 23; bit >= 0; --bit)
        s += (word >> bit) & 1 ? QLatin1Char('1') : QLatin1Char('0');
    return s;
}

QString hex6(int32_t word)
{
    return text::NumberToHex(word, 6);
}

void countRuns(QObject* control, int* runs)
{
    if (auto* list = qobject_cast<forms::Combo*>(control)) {
        // The old handler is copied before Click is replaced, so the wrapper calls the original
        // and not itself. The counter goes up before the handler runs, and it must outlive the
        // wrapper. Objects of other classes are left as they are.
        auto handler = list->Click;
        list->Click = [handler, runs] { ++*runs; handler(); };
    } else if (auto* box = qobject_cast<forms::Check*>(control)) {
        auto handler = box->Click;
        box->Click = [handler, runs] { ++*runs; handler(); };
    } else if (auto* options = qobject_cast<forms::OptionGroup*>(control)) {
        auto handler = options->Click;
        options->Click = [handler, runs](int index) { ++*runs; handler(index); };
    }
}

void ProgramFixture::make(const ProgramOptions& options)
{
    // The previous program goes first, so two programs never exist side by side in one test.
    destroy();
    std::shared_ptr<usblink::Device> device;
    if (options.board)
        device = std::make_shared<simboard::SimBoard>();
    // Without a board the device is a null pointer, and the link is built on that.
    auto library = std::make_unique<usblink::UsbLink>(device);
    // The pointer is taken before ownership moves into App; afterwards library is empty.
    link_ = library.get();
    program_ = std::make_unique<App>(forms::recordingServices(&rec), std::move(library),
                                         options.folder.isEmpty() ? firmwareFolder() : options.folder);
    if (options.start)
        program_->start();
}

void ProgramFixture::destroy()
{
    program_.reset();
    // The link went with the program, so the pointer must not outlive it.
    link_ = nullptr;
    flushDeletes();
}

std::vector<int32_t> ProgramFixture::words() const
{
    std::vector<int32_t> out;
    for (const auto& r : link_->log())
        if (r.call == usblink::Call::Request && r.request == 0xDD && r.direction == 0)
            out.push_back((r.index << 16) | r.value);
    return out;
}

std::vector<int32_t> ProgramFixture::requestCodes() const
{
    std::vector<int32_t> out;
    for (const auto& r : link_->log())
        if (r.call == usblink::Call::Request)
            out.push_back(r.request);
    return out;
}

void ProgramFixture::enter(forms::Entry* box, const QString& text)
{
    box->setText(text);
    pressEnter(box);
}

void ProgramFixture::pressEnter(forms::Entry* box)
{
    QTest::keyClick(box, Qt::Key_Return);
}

void ProgramFixture::pick(forms::Combo* list, int index)
{
    // A user's pick ends in the list's activated item; the kit raises Click from the index change.
    list->setCurrentIndex(index);
    // Setting the index the list already has emits no index change, but activated is still sent.
    emit list->activated(index);
}

void ProgramFixture::setByName(QWidget* window, const QString& name, int value)
{
    if (auto* list = window->findChild<forms::Combo*>(name)) {
        pick(list, value);
        return;
    }
    auto* box = control<forms::Check>(window, name);
    ASSERT_NE(box, nullptr);
    // click() toggles the box, so starting from the wanted value would end on the opposite one.
    ASSERT_NE(box->Value(), value) << name.toStdString();
    box->click();
}

std::optional<int> ProgramFixture::stateByName(QWidget* window, const QString& name)
{
    if (auto* list = window->findChild<forms::Combo*>(name))
        return list->ListIndex();
    if (auto* box = window->findChild<forms::Check*>(name))
        return box->Value();
    return std::nullopt;
}

void ProgramFixture::checkFieldSteps(const std::vector<FieldStep>& steps, int32_t Program::*image,
                                     forms::BitDisplay* display, QAbstractButton* write, int address)
{
    App& p = program();
    frmMAINQX7310& w = p.frmMAINQX7310();
    // Taken before the first step, as no field change may repaint the write display.
    const QString before = display->bits();
    for (const FieldStep& s : steps) {
        SCOPED_TRACE(std::string(s.control) + " = " + std::to_string(s.value));
        clearLog();
        setByName(&w, QString::fromLatin1(s.control), s.value);
        EXPECT_EQ(p.*image, s.word);
        EXPECT_EQ(w.Text1->Text(), hex6(s.word));
        // A step that is sent must leave exactly one word in the log and the same value in the
        // front panel's control. One that is not sent must have no control of that name there.
        if (s.sent) {
            EXPECT_EQ(words(), (std::vector<int32_t>{s.word}));
            EXPECT_EQ(p.frmMain().txtWrite->Text(), hex6(s.word));
            EXPECT_EQ(stateByName(&p.frmMain(), QString::fromLatin1(s.control)), s.value);
        } else {
            EXPECT_TRUE(words().empty());
            EXPECT_FALSE(stateByName(&p.frmMain(), QString::fromLatin1(s.control)).has_value());
        }
        // The write display follows the write button only.
        EXPECT_EQ(display->bits(), before);
    }

    // The steps' own words are cleared so that the log holds just what the button sends.
    clearLog();
    const int32_t sent = p.*image;
    write->click();
    EXPECT_EQ(words(), (std::vector<int32_t>{sent}));
    EXPECT_EQ(p.*image, sent);
    EXPECT_EQ(w.Text1->Text(), hex6(sent));
    EXPECT_EQ(display->bits(), bitsOf(sent));
    // The board is compared by the low 16 bits only: 0x123456 must read back as 0x3456.
    EXPECT_EQ(board()->registerValue(address), sent & 0xFFFF);
}

void ProgramFixture::checkMasks(const std::vector<MaskCase>& cases, int32_t Program::*image)
{
    for (const auto& c : cases) {
        make({});
        App& p = program();
        QWidget* mine = c.front ? static_cast<QWidget*>(&p.frmMain()) : &p.frmMAINQX7310();
        QWidget* other = c.front ? static_cast<QWidget*>(&p.frmMAINQX7310()) : &p.frmMain();
        const QString name = QString::fromLatin1(c.control);
        const std::string what =
            std::string(c.front ? "front " : "register ") + c.control + " = " + std::to_string(c.value);
        // The starting value is set while both handlers are in place. It has to come before the
        // preset, because the handlers it runs may edit the image.
        if (c.from >= 0)
            setByName(mine, name, c.from);
        // Only this handler edits the image: its twin's is held off.
        if (auto* list = other->findChild<forms::Combo*>(name))
            list->Click = nullptr;
        else if (auto* box = other->findChild<forms::Check*>(name))
            box->Click = nullptr;
        p.*image = c.preset;
        setByName(mine, name, c.value);
        EXPECT_EQ(p.*image, c.word) << what;
    }
}

void ProgramFixture::flushDeletes()
{
    // Objects given to deleteLater() are not freed by a plain processEvents() call outside an
    // event loop, so their deletion events are sent explicitly.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QStringList layoutTexts(const QWidget& widget)
{
    QStringList texts;
    // A std::function, because the lambda has to call itself for nested layouts. Spacers have
    // neither layout nor widget and fall through both casts.
    std::function<void(QLayout*)> walk = [&](QLayout* layout) {
        for (int i = 0; i < layout->count(); ++i) {
            QLayoutItem* item = layout->itemAt(i);
            if (item->layout())
                walk(item->layout());
            else if (auto* label = qobject_cast<QLabel*>(item->widget()))
                texts << label->text();
            else if (auto* button = qobject_cast<QAbstractButton*>(item->widget()))
                texts << button->text();
        }
    };
    if (widget.layout())
        walk(widget.layout());
    return texts;
}
