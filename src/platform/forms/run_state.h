#pragma once
// A program's one long run: a loop inside a handler that lets pending events run once per point.
// Whatever would start another run, or write to the device between the run's requests, asks here
// first and does nothing while a run goes on.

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

    // Marks a run from its construction to the end of its scope.
    class Mark {
    public:
        explicit Mark(RunState& state) : state_(state) { state_.running_ = true; }
        ~Mark() { state_.running_ = false; }
        Mark(const Mark&) = delete;
        Mark& operator=(const Mark&) = delete;

    private:
        RunState& state_;
    };

private:
    bool running_ = false;
    int refused_ = 0;
};

}  // namespace forms
