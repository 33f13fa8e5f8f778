#pragma once
#include <memory>

#include "platform/ui/UIGeometry.h"

class UIButton;
class UIGestureRecognizerDelegate;
class UIPanGestureRecognizer;
class UITableView;
class UITableViewCell;

// A table's swipe to delete, as under a finger. A sideways drag on a row that
// can be deleted (see UITableView::canSwipeToDelete) moves the row with the
// finger and uncovers a red "Delete" button at its right edge; let go with
// half the button uncovered, the row stays open on it, else it slides back.
// A tap on Delete closes the row and commits the delete through the data
// source. One row is open at a time: a tap on a row, a scroll, another row's
// swipe or a reload closes it.
class TableRowSwipe {
public:
    static constexpr CGFloat kButtonMargin = 15;
    static constexpr CGFloat kMinimumButtonWidth = 74;
    static constexpr double kSlide = 0.3;

    explicit TableRowSwipe(UITableView& table);
    ~TableRowSwipe();
    TableRowSwipe(const TableRowSwipe&) = delete;
    TableRowSwipe& operator=(const TableRowSwipe&) = delete;

    // Gives a cell the drag that opens it (once per cell).
    void attach(const std::shared_ptr<UITableViewCell>& cell);
    // The cell of the open row, or nullptr.
    std::shared_ptr<UITableViewCell> openCell() const { return open_.lock(); }
    // The button a tap on which deletes the open row (in that row's cell while one is open).
    const std::shared_ptr<UIButton>& deleteButton() const { return button_; }
    // Puts the open row (and one being dragged) back; returns whether one was out of place.
    bool close(bool animated);
    // The cell leaves the table: it is put back at once.
    void forget(const UITableViewCell& cell);
    // How far the row moves to show the button.
    CGFloat buttonWidth() const;

private:
    void panned(const std::shared_ptr<UIPanGestureRecognizer>& pan);
    // The row moved by `offset` (negative: to the left), the button in the strip it uncovers.
    void show(const std::shared_ptr<UITableViewCell>& cell, CGFloat offset, bool animated);
    void deleteTapped();

    UITableView& table_;
    std::shared_ptr<UIButton> button_;
    std::shared_ptr<UIGestureRecognizerDelegate> sideways_;
    std::weak_ptr<UITableViewCell> open_;
    std::weak_ptr<UITableViewCell> dragged_;
    CGFloat dragStart_ = 0;
    bool buttonTargetAdded_ = false;
};
