#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/ui/UITableViewCell.h"

class UIGestureRecognizerDelegate;
class UIPanGestureRecognizer;

// A table cell with up to four actions under it, chosen by how far the row is
// dragged sideways: state 1 to the right past the first trigger (a quarter of
// the width), state 2 to the right past the second (0.6), states 4 and 8 the
// same to the left. Letting go past a trigger shows the action's view on its
// colour and runs its completion; in mode 2 the row then slides back.
class SwipeStatesCell : public UITableViewCell {
public:
    static constexpr CGFloat kFirstTrigger = 0.25;
    static constexpr CGFloat kSecondTrigger = 0.6;
    static constexpr int kModeSwitch = 2;  // the row returns to its place
    using Completion = std::function<void(const std::shared_ptr<SwipeStatesCell>& cell, int state, int mode)>;

    explicit SwipeStatesCell(std::string reuseIdentifier);

    void setSwipeGesture(std::shared_ptr<UIView> view, std::shared_ptr<UIColor> color, int mode, int state,
                         Completion completion);
    // The state a drag of `fraction` of the row's width reaches (right is
    // positive); 0 when it passes no trigger.
    static int stateForFraction(CGFloat fraction);
    bool hasAction(int state) const { return actions_.count(state) != 0; }
    // The colour band shown under the row while it is moved; hidden at rest.
    const std::shared_ptr<UIView>& swipeBackground() const { return background_; }

    // The actions are dropped: the table's data source installs them anew.
    void prepareForReuse() override;
    void didMoveToSuperview() override;

private:
    struct Action {
        std::shared_ptr<UIView> view;
        std::shared_ptr<UIColor> color;
        int mode = kModeSwitch;
        Completion completion;
    };
    void panned(const std::shared_ptr<UIPanGestureRecognizer>& pan);
    void show(CGFloat offset, const Action* action);
    void slideBack();

    std::map<int, Action> actions_;
    std::shared_ptr<UIView> background_;
    std::shared_ptr<UIGestureRecognizerDelegate> sideways_;
    bool recognizerAdded_ = false;
};
