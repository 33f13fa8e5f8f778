/*
 * Runs the view animations: each UIView entry point puts its arguments into Parameters and ends in
 * run, which records the animation, executes the block at once and posts the ending to the main
 * run loop. A running block sits on a stack, which lets noteChange credit a property change to the
 * innermost animation. Views and animations refer to each other weakly; the log and the closures
 * posted to the run loop keep animations alive. An animation leaves the Running state once,
 * through end or cancel, whichever comes first, and that decides whether its completion gets true
 * or false.
 */
#include "platform/ui/UIViewAnimation.h"

#include <algorithm>
#include <cmath>

#include "platform/foundation/Clock.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/UIView.h"

namespace {
// The 257th record pushes out the oldest. A non-repeating animation pushed out still ends on time,
// because its posted closure holds it too.
constexpr std::size_t kRecordsKept = 256;

std::deque<std::shared_ptr<UIViewAnimation>>& records() {
    static std::deque<std::shared_ptr<UIViewAnimation>> log;
    return log;
}

// The animations that have not ended, for the renderer and the window.
std::vector<std::weak_ptr<UIViewAnimation>>& live() {
    // Weak, so a listing here does not keep an animation alive; running() sweeps out the entries
    // that died or ended.
    static std::vector<std::weak_ptr<UIViewAnimation>> animations;
    return animations;
}

// The animations whose blocks are running, innermost last.
std::vector<UIViewAnimation*>& openBlocks() {
    // A stack, because a block may itself start an animation. Raw pointers are enough: run holds a
    // shared_ptr for as long as its entry is here.
    static std::vector<UIViewAnimation*> stack;
    return stack;
}

// NaN, infinity and negative numbers become 0, so a stored duration or delay is finite and not
// negative: -0.5 gives 0, 0.25 stays 0.25.
double seconds(double value) { return std::isfinite(value) && value > 0 ? value : 0; }
}  // namespace

UIViewAnimation::UIViewAnimation(const Parameters& p)
    : kind_(p.kind),
      duration_(seconds(p.duration)),
      delay_(seconds(p.delay)),
      damping_(p.damping),
      velocity_(p.velocity),
      options_(p.options),
      startTime_(Clock::current().now()) {}

std::vector<std::shared_ptr<UIViewAnimation>> UIViewAnimation::recorded() {
    return {records().begin(), records().end()};
}

void UIViewAnimation::clearRecorded() { records().clear(); }

std::vector<std::shared_ptr<UIViewAnimation>> UIViewAnimation::running() {
    std::vector<std::shared_ptr<UIViewAnimation>> out;
    // Prunes and collects in one pass: returning true drops the entry, and the ones kept stay in
    // the order they were started.
    std::erase_if(live(), [&out](const std::weak_ptr<UIViewAnimation>& weak) {
        auto animation = weak.lock();
        if (!animation || animation->state_ != State::Running) return true;
        out.push_back(std::move(animation));
        return false;
    });
    return out;
}

std::vector<std::shared_ptr<UIView>> UIViewAnimation::views() const {
    std::vector<std::shared_ptr<UIView>> live;
    for (const auto& weak : views_)
        if (auto view = weak.lock()) live.push_back(std::move(view));
    return live;
}

bool UIViewAnimation::touches(const UIView& view) const {
    return std::any_of(views_.begin(), views_.end(), [&](const auto& weak) { return weak.lock().get() == &view; });
}

const UIViewAnimation::Change* UIViewAnimation::changeOf(const UIView& view, const std::string& keyPath) const {
    // Changes are appended as they happen, so the reverse walk meets the latest one first.
    for (auto it = changes_.rbegin(); it != changes_.rend(); ++it)
        if (it->keyPath == keyPath && it->view.lock().get() == &view) return &*it;
    return nullptr;
}

void UIViewAnimation::touch(UIView& view) {
    // A view changed several times in one block is linked once, in both directions.
    if (touches(view)) return;
    views_.push_back(view.weak_from_this());
    view.animations_.push_back(weak_from_this());
}

void UIViewAnimation::noteChange(UIView& view, const std::string& keyPath, CAValue from, CAValue to) {
    // Outside a block the change belongs to no animation, and nothing is recorded.
    if (openBlocks().empty()) return;
    // With nested blocks only the innermost animation gets the change; the outer one is not told.
    UIViewAnimation* animation = openBlocks().back();
    animation->changes_.push_back(Change{view.weak_from_this(), keyPath, std::move(from), std::move(to)});
    animation->touch(view);
}

void UIViewAnimation::run(const Parameters& parameters, const std::shared_ptr<UIView>& transitionView,
                          const std::function<void()>& animations, std::function<void(bool)> completion) {
    auto animation = std::make_shared<UIViewAnimation>(parameters);
    animation->completion_ = std::move(completion);
    records().push_back(animation);
    if (records().size() > kRecordsKept) records().pop_front();
    live().push_back(animation);

    // Linked before the block runs, so a transition counts its view even when the block changes
    // none of its properties.
    if (transitionView) animation->touch(*transitionView);
    if (animations) {
        openBlocks().push_back(animation.get());
        try {
            animations();
        } catch (...) {
            // Without this pop a throwing block would leave its pointer on the stack, and later
            // property changes would be written to that animation.
            openBlocks().pop_back();
            throw;
        }
        openBlocks().pop_back();
    }

    // Repeating animations never end by themselves.
    if (parameters.options & UIViewAnimationOptionRepeat) return;
    // The closure owns the animation until it is due: a delay of 0.1 and a duration of 0.3 end it
    // 0.4 seconds from here. If cancel came first, end finds the state changed and does nothing.
    RunLoop::main().postAfter(animation->delay_ + animation->duration_, [animation] { animation->end(true); });
}

void UIViewAnimation::cancel() {
    if (state_ != State::Running) return;
    // The state changes at once, so running() stops listing the animation and the timed end is
    // ignored. The completion waits for the run loop, so it does not run in the middle of the
    // caller's work.
    state_ = State::Cancelled;
    auto self = shared_from_this();
    RunLoop::main().post([self] {
        auto completion = std::move(self->completion_);
        self->completion_ = nullptr;
        if (completion) completion(false);
    });
}

void UIViewAnimation::end(bool finished) {
    if (state_ != State::Running) return;
    state_ = finished ? State::Finished : State::Cancelled;
    // Taken out of the member before the call, so it runs at most once and its captures are
    // released when this returns instead of staying with the record in the log.
    auto completion = std::move(completion_);
    completion_ = nullptr;
    if (completion) completion(finished);
}

// --- UIView's animation entry points -------------------------------------------------------

void UIView::animateWithDuration(double duration, std::function<void()> animations) {
    animateWithDuration(duration, 0, 0, std::move(animations), nullptr);
}

void UIView::animateWithDuration(double duration, std::function<void()> animations,
                                 std::function<void(bool)> completion) {
    animateWithDuration(duration, 0, 0, std::move(animations), std::move(completion));
}

void UIView::animateWithDuration(double duration, double delay, UIViewAnimationOptions options,
                                 std::function<void()> animations, std::function<void(bool)> completion) {
    UIViewAnimation::Parameters p;
    p.duration = duration;
    p.delay = delay;
    p.options = options;
    UIViewAnimation::run(p, nullptr, animations, std::move(completion));
}

void UIView::animateWithDuration(double duration, double delay, CGFloat damping, CGFloat velocity,
                                 UIViewAnimationOptions options, std::function<void()> animations,
                                 std::function<void(bool)> completion) {
    UIViewAnimation::Parameters p;
    p.kind = UIViewAnimation::Kind::Spring;
    p.duration = duration;
    p.delay = delay;
    p.damping = damping;
    p.velocity = velocity;
    p.options = options;
    UIViewAnimation::run(p, nullptr, animations, std::move(completion));
}

void UIView::transitionWithView(const std::shared_ptr<UIView>& view, double duration, UIViewAnimationOptions options,
                                std::function<void()> animations, std::function<void(bool)> completion) {
    UIViewAnimation::Parameters p;
    p.kind = UIViewAnimation::Kind::Transition;
    p.duration = duration;
    p.options = options;
    UIViewAnimation::run(p, view, animations, std::move(completion));
}
