// A random user works every window of the program through its controls, seeded so that a run
// replays, with and without a board. Between two actions the program must be sound: no window
// on screen that its registry has forgotten, no run left marked as going, no link call refused
// for its arguments (with the board: none failing), every register image a write word of its own
// register, every message box with a text; the windows still paint at the end of each episode.
// A watchdog ends the process when an action does not come back.
//
// On failure the seed, the step and the last actions are printed. To replay:
//   QX_RANDOM_SEED=<seed> QX_RANDOM_STEPS=<steps> test_app --gtest_filter=<the case>
// QX_RANDOM_TRACE=1 prints every action as it is made; QX_RANDOM_WATCHDOG=<seconds> sets the
// watchdog (10 s by default).
#include "platform/forms/registry.h"
#include "platform/usblink/usblink.h"
#include "support/fixture.h"
#include "support/random_user.h"
#include "words/alarm.h"
#include "words/comp1.h"
#include "words/comp2.h"
#include "words/dps1.h"
#include "words/dps2.h"
#include "words/system_control.h"

#include <QApplication>
#include <QPixmap>
#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <optional>
#include <thread>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>
#include <sanitizer/common_interface_defs.h>
#define QX_UNDER_SANITIZER 1
#endif

namespace {

using randomuser::RandomUser;

// ---------------------------------------------------------------- what a failure prints

// Kept in plain character arrays, so that a signal handler, the sanitizer's last word and the
// watchdog can print them without taking a lock or allocating.
constexpr int kLogLines = 48;
constexpr size_t kLineWidth = 240;

struct FailureReport {
    char test[200] = {};
    char seed[40] = {};        // "QX_RANDOM_SEED=<seed> "
    char filter[200] = {};     // " test_app --gtest_filter=<the case>"
    std::atomic<long> step{0};
    char action[kLineWidth] = {};
    std::array<std::array<char, kLineWidth>, kLogLines> lines{};
    std::atomic<long> written{0};
    std::atomic<bool> printed{false};
};
FailureReport report;

void copyInto(char* to, size_t size, const std::string& from)
{
    const size_t n = std::min(size - 1, from.size());
    std::memcpy(to, from.data(), n);
    to[n] = '\0';
}

void logLine(const std::string& line)
{
    const long n = report.written.load();
    copyInto(report.lines[static_cast<size_t>(n % kLogLines)].data(), kLineWidth, line);
    report.written.store(n + 1);
}

void put(const char* s)
{
    const ssize_t ignored = ::write(STDERR_FILENO, s, std::strlen(s));
    (void)ignored;
}

void putNumber(long v)
{
    char digits[24];
    int i = sizeof digits - 1;
    digits[i] = '\0';
    const bool negative = v < 0;
    unsigned long u = negative ? 0UL - static_cast<unsigned long>(v) : static_cast<unsigned long>(v);
    do {
        digits[--i] = static_cast<char>('0' + u % 10);
        u /= 10;
    } while (u && i > 1);
    if (negative)
        digits[--i] = '-';
    put(digits + i);
}

// Async-signal-safe: write() only.
void printReport(const char* why)
{
    if (report.printed.exchange(true))
        return;
    put("\n==== random user: ");
    put(why);
    put("\n  case ");
    put(report.test);
    put(", step ");
    putNumber(report.step.load());
    put("\n  action: ");
    put(report.action);
    put("\n  last actions, oldest first:\n");
    const long written = report.written.load();
    for (long i = std::max(0L, written - kLogLines); i < written; ++i) {
        put("    ");
        put(report.lines[static_cast<size_t>(i % kLogLines)].data());
        put("\n");
    }
    put("  replay: ");
    put(report.seed);
    put("QX_RANDOM_STEPS=");
    putNumber(report.step.load() + 1);
    put(report.filter);
    put("\n");
}

void onSignal(int signal)
{
    printReport(signal == SIGABRT ? "abort" : "crash (signal)");
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

#ifdef QX_UNDER_SANITIZER
void onSanitizerDeath()
{
    printReport("sanitizer report above");
}

// The address and the undefined-behaviour sanitizers come as two libraries, each with its own
// last word: both get ours (or none).
void forEverySanitizer(void (*callback)())
{
    __sanitizer_set_death_callback(callback);
    using SetCallback = void (*)(void (*)());
    if (void* ubsan = dlopen("libubsan.so.1", RTLD_LAZY | RTLD_NOLOAD)) {
        if (auto set = reinterpret_cast<SetCallback>(dlsym(ubsan, "__sanitizer_set_death_callback")))
            set(callback);
        dlclose(ubsan);
    }
}
#endif

// The report on an abort, and on a crash or the sanitizer's last word; or none again.
void reportFailures(bool on)
{
    std::signal(SIGABRT, on ? onSignal : SIG_DFL);
#ifdef QX_UNDER_SANITIZER
    // The sanitizer handles the crash signals itself and reports them first.
    forEverySanitizer(on ? onSanitizerDeath : nullptr);
#else
    for (int s : {SIGSEGV, SIGBUS, SIGFPE, SIGILL})
        std::signal(s, on ? onSignal : SIG_DFL);
#endif
}

// ---------------------------------------------------------------- watchdog

// Fails the process when an action has not come back within the limit: the event loop no longer
// returns to the user.
class Watchdog {
public:
    explicit Watchdog(std::chrono::seconds limit) : limit_(limit), thread_([this] { watch(); }) {}
    ~Watchdog()
    {
        {
            const std::lock_guard lock(mutex_);
            stop_ = true;
        }
        wake_.notify_all();
        thread_.join();
    }
    void arm() { since_.store(now()); armed_.store(true); }
    void disarm() { armed_.store(false); }

private:
    static int64_t now()
    {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }
    void watch()
    {
        std::unique_lock lock(mutex_);
        while (!wake_.wait_for(lock, std::chrono::milliseconds(100), [this] { return stop_; })) {
            if (armed_.load() && now() - since_.load() > std::chrono::milliseconds(limit_).count()) {
                printReport("the action did not come back (watchdog)");
                _exit(3);
            }
        }
    }

    const std::chrono::seconds limit_;
    std::atomic<bool> armed_{false};
    std::atomic<int64_t> since_{0};
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stop_ = false;
    std::thread thread_;
};

// ---------------------------------------------------------------- the cases

std::optional<long> numberFromEnvironment(const char* name)
{
    const QByteArray v = qgetenv(name);
    if (v.isEmpty())
        return std::nullopt;
    bool ok = false;
    const long n = v.toLong(&ok, 0);
    return ok ? std::optional<long>(n) : std::nullopt;
}

struct Case {
    bool board;
    uint32_t seed;
};
void PrintTo(const Case& c, std::ostream* os) { *os << (c.board ? "board" : "no board") << ", seed " << c.seed; }
std::string caseName(const ::testing::TestParamInfo<Case>& info)
{
    return std::string(info.param.board ? "Board" : "NoBoard") + "Seed" + std::to_string(info.param.seed);
}

// Actions per case; a few thousand over the cases in all.
constexpr long kSteps = 3000;
// An episode: a fresh program worked for this many actions, fewer when the program ends.
constexpr int kShortestEpisode = 40;
constexpr int kEpisodeSpread = 260;
// More boxes than this in one action is a box that keeps coming back.
constexpr int kBoxLoop = 5000;

class RandomUserRun : public ProgramFixture, public ::testing::WithParamInterface<Case> {
protected:
    void SetUp() override
    {
        const Case c = GetParam();
        seed_ = static_cast<uint32_t>(numberFromEnvironment("QX_RANDOM_SEED").value_or(c.seed));
        steps_ = numberFromEnvironment("QX_RANDOM_STEPS").value_or(kSteps);
        trace_ = numberFromEnvironment("QX_RANDOM_TRACE").value_or(0) != 0;
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        const std::string name = std::string(info->test_suite_name()) + "." + info->name();
        copyInto(report.test, sizeof report.test, name + " (seed " + std::to_string(seed_) + ")");
        copyInto(report.seed, sizeof report.seed, "QX_RANDOM_SEED=" + std::to_string(seed_) + " ");
        copyInto(report.filter, sizeof report.filter, " test_app --gtest_filter='" + name + "'");
        report.written.store(0);
        report.printed.store(false);
        reportFailures(true);
        watchdog_.emplace(std::chrono::seconds(numberFromEnvironment("QX_RANDOM_WATCHDOG").value_or(10)));
    }
    void TearDown() override
    {
        watchdog_.reset();
        ProgramFixture::TearDown();
        // What fails after this case is no random user's.
        reportFailures(false);
    }

    std::string failureText()
    {
        std::string s = "random user, seed " + std::to_string(seed_) + ", step " + std::to_string(step_)
                        + "\n  action: " + report.action + "\n  last actions, oldest first:\n";
        const long written = report.written.load();
        for (long i = std::max(0L, written - kLogLines); i < written; ++i)
            s += std::string("    ") + report.lines[static_cast<size_t>(i % kLogLines)].data() + "\n";
        return s + "  replay: " + report.seed + "QX_RANDOM_STEPS=" + std::to_string(step_ + 1) + report.filter;
    }

    void note(const std::string& line)
    {
        logLine(line);
        if (trace_)
            std::fprintf(stderr, "%s\n", line.c_str());
    }

    // A fresh program, with the user answering its boxes and ending what runs too long.
    void startEpisode(RandomUser& user)
    {
        ProgramOptions options;
        options.board = GetParam().board;
        make(options);
        rec.clock->step = 0.01f;
        rec.boxes->onShow = [this, &user](const forms::ShownBox& box) {
            ++boxesInAction_;
            if (boxesInAction_ > kBoxLoop) {
                printReport("a message box that keeps coming back");
                _exit(4);
            }
            const int answer = user.answer(box.buttons);
            rec.boxes->answers.push_front(answer);
            note("      box " + randomuser::quoted(box.text) + " -> " + std::to_string(answer));
        };
        rec.eventPass->onPass = [this, &user] {
            stopLongRun();
            actDuringRun(user);
        };
    }

    // Every control of every window stays live during a run: now and then the user works one in
    // the run's event pass. One level deep: what that action starts passes events without more.
    void actDuringRun(RandomUser& user)
    {
        if (nested_ || !user.chance(20))
            return;
        nested_ = true;
        RandomUser::Action action;
        user.act(action, [this](const RandomUser::Action& a) {
            note("      (pass " + std::to_string(passes_) + ") " + a.what);
        });
        nested_ = false;
    }

    // A sweep, time run or thermal log lets events pass once a point: after a number of passes
    // the user closes the window the run was started from, and then every window. Now and then
    // another window is closed halfway.
    void stopLongRun()
    {
        ++passes_;
        if (passes_ == passBudget_ / 2 && alsoClose_ && !alsoClose_->isUnloaded()) {
            note("      (pass " + std::to_string(passes_) + ": close " + alsoClose_->objectName().toStdString() + ")");
            alsoClose_->close();
        } else if (passes_ == passBudget_ && actionWindow_ && !actionWindow_->isUnloaded()) {
            note("      (pass " + std::to_string(passes_) + ": close " + actionWindow_->objectName().toStdString() + ")");
            actionWindow_->close();
        } else if (passes_ == 2 * passBudget_) {
            note("      (pass " + std::to_string(passes_) + ": close every window)");
            for (forms::Form* w : randomuser::loadedWindows())
                w->close();
        }
    }

    // What must hold between two actions.
    void checkSound()
    {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* form = qobject_cast<forms::Form*>(w);
            if (form && form->isVisible()) {
                EXPECT_FALSE(form->isUnloaded()) << form->objectName().toStdString() << " on screen but unloaded";
            }
        }
        EXPECT_FALSE(program().run().running()) << "a run is still marked as going after its action";

        for (const usblink::Record& r : calls()) {
            if (r.call != usblink::Call::Request)
                continue;
            EXPECT_TRUE(r.length == 0 || r.length == 1 || r.length == 3)
                << "request " << r.request << " with a data stage of " << r.length << " bytes";
            EXPECT_NE(r.status, usblink::kTransferIncomplete) << "request " << r.request << " refused";
            EXPECT_NE(r.status, usblink::kInvalidEndpoint) << "request " << r.request << " refused";
        }
        if (GetParam().board) {
            for (const usblink::Record& r : calls())
                EXPECT_EQ(r.status, usblink::kOk) << "a link call failed with the board attached: call "
                                                  << static_cast<int>(r.call) << " request " << r.request;
        }
        clearLog();

        struct Image {
            const char* name;
            int32_t word;
            int address;
        };
        const Program& p = program();
        for (const Image& i : {Image{"SysWord", p.SysWord, sys::kAddress}, Image{"PmuWord", p.PmuWord, dps1::kAddress},
                               Image{"Dps2Word", p.Dps2Word, dps2::kAddress},
                               Image{"AlarmWord", p.AlarmWord, alarmreg::kAddress},
                               Image{"Comp1Word", p.Comp1Word, comp1::kAddress},
                               Image{"Comp2Word", p.Comp2Word, comp2::kAddress}}) {
            EXPECT_EQ(i.word & ~0x7FFFFF, 0) << i.name << " is no 23-bit write word: " << hex6(i.word).toStdString();
            EXPECT_EQ((i.word >> 16) & 0x7F, i.address) << i.name << " lost its address: " << hex6(i.word).toStdString();
        }

        for (const forms::ShownBox& b : boxes())
            EXPECT_FALSE(b.text.isEmpty()) << "a message box with no text, titled " << b.title.toStdString();
        boxes().clear();
    }

    uint32_t seed_ = 0;
    long steps_ = 0;
    long step_ = 0;
    bool trace_ = false;
    std::optional<Watchdog> watchdog_;
    int passes_ = 0;
    int passBudget_ = 0;
    bool nested_ = false;
    int boxesInAction_ = 0;
    QPointer<forms::Form> actionWindow_;
    QPointer<forms::Form> alsoClose_;
};

TEST_P(RandomUserRun, WorksEveryWindowAndLeavesTheProgramSound)
{
    RandomUser user(seed_);
    int episode = 0;
    while (step_ < steps_) {
        ++episode;
        startEpisode(user);
        note("---- episode " + std::to_string(episode) + " at step " + std::to_string(step_) + ", "
             + (GetParam().board ? "board" : "no board"));
        checkSound();
        ASSERT_FALSE(HasFailure()) << failureText();
        const int length = kShortestEpisode + user.below(kEpisodeSpread);
        for (int n = 0; n < length && step_ < steps_; ++n, ++step_) {
            RandomUser::Action action;
            std::chrono::steady_clock::time_point began;
            const bool acted = user.act(action, [&](const RandomUser::Action& a) {
                // Mostly a run goes on for some tens of points; now and then it is let run to its end.
                passBudget_ = user.chance(8) ? 1500 : 20 + user.below(300);
                passes_ = 0;
                boxesInAction_ = 0;
                actionWindow_ = a.window;
                alsoClose_ = nullptr;
                if (user.chance(30)) {
                    const auto windows = randomuser::loadedWindows();
                    alsoClose_ = windows[user.below(static_cast<int>(windows.size()))];
                }
                report.step.store(step_);
                const std::string line = std::to_string(step_) + ": " + a.what;
                copyInto(report.action, sizeof report.action, line);
                note(line);
                watchdog_->arm();
                began = std::chrono::steady_clock::now();
            });
            if (!acted) {
                note("      (no window on screen)");
                // Nothing on screen reaches the program any more: its last close must have ended it.
                if (rec.processEnd->ends == 0)
                    FAIL() << "no window on screen and the program runs on\n" << failureText();
                break;
            }
            user.passesOfLastAction(passes_);
            if (passes_ > 0)
                note("      (" + std::to_string(passes_) + " event passes, "
                     + std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(
                                          std::chrono::steady_clock::now() - began)
                                          .count())
                     + " ms)");
            // Back in the program's event loop until the next action.
            QCoreApplication::processEvents();
            flushDeletes();
            watchdog_->disarm();
            // The clock is single precision: keep it where 0.01 s steps still move it.
            if (rec.clock->seconds > 80000.0f)
                rec.clock->seconds = 36000.0f;
            checkSound();
            if (HasFailure())
                FAIL() << failureText();
            if (rec.processEnd->ends > 0) {
                note("      (the program ended)");
                ++step_;
                break;
            }
        }
        if (rec.processEnd->ends == 0) {
            // Every window on screen still paints.
            watchdog_->arm();
            for (forms::Form* w : randomuser::visibleWindows()) {
                EXPECT_FALSE(w->grab().isNull()) << w->objectName().toStdString();
            }
            watchdog_->disarm();
            if (HasFailure())
                FAIL() << failureText();
        }
        destroy();
    }
    std::fprintf(stderr, "random user: %ld actions in %d episodes, seed %u\n", step_, episode, seed_);
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomUserRun,
                         ::testing::Values(Case{true, 1}, Case{true, 2}, Case{true, 3}, Case{false, 4},
                                           Case{false, 5}, Case{false, 6}),
                         caseName);

}  // namespace
