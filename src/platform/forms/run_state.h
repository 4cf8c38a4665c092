#pragma once
// A program's one long run: a loop inside a handler that lets pending events run once per point.
// The buttons that would start another run or a test sequence ask here on their way in and do
// nothing while a run goes on; every other control stays live.
#include <functional>
#include <utility>
#include <vector>

namespace forms {

class RunState {
public:
    bool running() const { return running_; }
    // True while a run goes on; the press that asked is counted as refused.
    bool refuses()
    {
        if (running_)
            ++refused_;
        return running_;
    }
    int refused() const { return refused_; }
    // What must wait until the run is over (a window closed during it that the run still needs);
    // done at once when no run goes on.
    void afterRun(std::function<void()> action)
    {
        if (running_)
            afterRun_.push_back(std::move(action));
        else
            action();
    }

    // Marks a run from its construction to the end of its scope.
    class Mark {
    public:
        explicit Mark(RunState& state) : state_(state) { state_.running_ = true; }
        ~Mark()
        {
            state_.running_ = false;
            // Taken first: an action may close a window, which may queue no more (no run goes on).
            std::vector<std::function<void()>> actions;
            actions.swap(state_.afterRun_);
            for (auto& action : actions)
                action();
        }
        Mark(const Mark&) = delete;
        Mark& operator=(const Mark&) = delete;

    private:
        RunState& state_;
    };

private:
    bool running_ = false;
    int refused_ = 0;
    std::vector<std::function<void()>> afterRun_;
};

}  // namespace forms
