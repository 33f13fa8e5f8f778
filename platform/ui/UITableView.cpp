/*
 * Shows a data source's rows in a scroll view, holding cells only for rows within the bounds.
 * ensureData asks for counts, titles and heights, and placeSections turns them into offsets in
 * sections_. layoutPass then returns cells that left the bounds to the pool, fetches missing ones
 * and measures automatic heights. Clearing dataKnown_ and calling setNeedsLayout makes the next
 * layout or query ask afresh. Row changes gather in pending_, and applyUpdates checks them against
 * the new counts before carrying cells, selection and measured heights to their new index paths.
 */
#include "platform/ui/UITableView.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <tuple>
#include <utility>

#include "platform/foundation/SystemLog.h"
#include "platform/ui/TableRowSwipe.h"
#include "platform/ui/UITableViewHeaderFooterView.h"

CGFloat UITableViewDelegate::heightForRowAtIndexPath(const std::shared_ptr<UITableView>& tableView,
                                                     const NSIndexPath& indexPath) {
    (void)indexPath;
    // rowHeight may itself be UITableViewAutomaticDimension, which rowHeightFor takes as a wish to
    // have the row measured.
    return tableView ? tableView->rowHeight() : UITableView::kDefaultRowHeight;
}

CGFloat UITableViewDelegate::heightForHeaderInSection(const std::shared_ptr<UITableView>& tableView, long section) {
    (void)tableView;
    (void)section;
    // Not a usable height, so ensureData chooses between the table's own section height and 0.
    return UITableViewAutomaticDimension;
}

CGFloat UITableViewDelegate::heightForFooterInSection(const std::shared_ptr<UITableView>& tableView, long section) {
    (void)tableView;
    (void)section;
    return UITableViewAutomaticDimension;
}

namespace {

// NaN, infinities and negative numbers fail. The setters ignore such a value; the code that asks
// the delegate takes it as no answer and falls back.
bool usableHeight(CGFloat height) { return std::isfinite(height) && height >= 0; }

// Whether a stretch of the content [top, top + height) shows in `visible`.
bool shows(CGFloat top, CGFloat height, CGRect visible) {
    // Edges that merely touch do not count: with 100 to 500 visible, a row at 56 of height 44 ends
    // at 100 and stays out. Something of height 0 never shows.
    return height > 0 && top < CGRectGetMaxY(visible) && top + height > CGRectGetMinY(visible);
}

std::string describe(const NSIndexPath& indexPath) {
    return "row " + std::to_string(indexPath.row) + " of section " + std::to_string(indexPath.section);
}

// Keeps a flag set while a scope runs (cleared on the way out, also by an exception).
class Flag {
public:
    // The destructor clears the flag rather than restoring its old value, so two scopes must not
    // nest on one flag; layoutSubviews returns early for that reason.
    explicit Flag(bool& flag) : flag_(flag) { flag_ = true; }
    ~Flag() { flag_ = false; }
    Flag(const Flag&) = delete;
    Flag& operator=(const Flag&) = delete;

private:
    bool& flag_;
};

}  // namespace

UITableView::UITableView(CGRect frame, UITableViewStyle style)
    : UIScrollView(frame),
      style_(style),
      sectionHeaderHeight_(style == UITableViewStylePlain ? kPlainSectionHeaderHeight : kGroupedSectionHeaderHeight),
      sectionFooterHeight_(style == UITableViewStylePlain ? kPlainSectionHeaderHeight : kGroupedSectionHeaderHeight) {
    setBackgroundColor(style == UITableViewStylePlain ? UIColor::whiteColor() : UIColor::colorWithWhite(0.95, 1));
    setAlwaysBounceVertical(true);
    // putAway and didScroll use rowSwipe_ without a null check, so it is made before the proxy's
    // settings are applied.
    rowSwipe_ = std::make_unique<TableRowSwipe>(*this);
    appearance().applyTo(*this);
}

// Defined here, where TableRowSwipe is a complete type, because the smart pointer has to delete
// it.
UITableView::~UITableView() = default;

// Works only once a shared_ptr owns the table, so nothing that runs in the constructor may come
// here.
std::shared_ptr<UITableView> UITableView::self() { return std::static_pointer_cast<UITableView>(shared_from_this()); }

void UITableView::setDataSource(std::weak_ptr<UITableViewDataSource> dataSource) {
    dataSource_ = std::move(dataSource);
    // Cells, selection and heights all belong to the old source's index paths, so nothing is
    // carried over.
    reloadData();
}

void UITableView::setDelegate(std::weak_ptr<UITableViewDelegate> delegate) {
    // The base class gets its copy before the move below empties the argument.
    UIScrollView::setDelegate(delegate);
    tableDelegate_ = std::move(delegate);
    // The new delegate may give other heights. Cells and selection stay, unlike after a change of
    // data source.
    dataKnown_ = false;
    setNeedsLayout();
}

void UITableView::setRowHeight(CGFloat height) {
    // The automatic value is let through although it is no usable height: it sends rowHeightFor to
    // the measured or estimated one.
    if (height != UITableViewAutomaticDimension && !usableHeight(height)) return;
    rowHeight_ = height;
    dataKnown_ = false;
    setNeedsLayout();
}

void UITableView::setEstimatedRowHeight(CGFloat height) {
    // Zero and negative estimates are accepted and mean none, in which case rowHeightFor uses
    // kDefaultRowHeight.
    if (!std::isfinite(height)) return;
    estimatedRowHeight_ = height;
    dataKnown_ = false;
    setNeedsLayout();
}

void UITableView::setSectionHeaderHeight(CGFloat height) {
    if (!usableHeight(height)) return;
    // Only a fallback: ensureData uses it where the delegate gives no usable height and the
    // section has a title or the table is grouped.
    sectionHeaderHeight_ = height;
    dataKnown_ = false;
    setNeedsLayout();
}

void UITableView::setSectionFooterHeight(CGFloat height) {
    if (!usableHeight(height)) return;
    sectionFooterHeight_ = height;
    dataKnown_ = false;
    setNeedsLayout();
}

void UITableView::setTableHeaderView(std::shared_ptr<UIView> view) {
    // A view that has meanwhile been moved to another parent is left there.
    if (tableHeaderView_ && tableHeaderView_ != view && tableHeaderView_->superview().get() == this)
        tableHeaderView_->removeFromSuperview();
    tableHeaderView_ = std::move(view);
    if (tableHeaderView_) addSubview(tableHeaderView_);
    // The first section starts below this view, so every offset has to be worked out again.
    dataKnown_ = false;
    setNeedsLayout();
}

void UITableView::setTableFooterView(std::shared_ptr<UIView> view) {
    if (tableFooterView_ && tableFooterView_ != view && tableFooterView_->superview().get() == this)
        tableFooterView_->removeFromSuperview();
    tableFooterView_ = std::move(view);
    if (tableFooterView_) addSubview(tableFooterView_);
    dataKnown_ = false;
    setNeedsLayout();
}

void UITableView::setBackgroundView(std::shared_ptr<UIView> view) {
    if (backgroundView_ && backgroundView_ != view && backgroundView_->superview().get() == this)
        backgroundView_->removeFromSuperview();
    backgroundView_ = std::move(view);
    // Index 0 puts it behind everything else; layoutPass inserts cells at index 1 while it is
    // there, to keep it so.
    if (backgroundView_) insertSubview(backgroundView_, 0);
    // The background takes up no room in the content, so the known data stays valid.
    setNeedsLayout();
}

void UITableView::setEditing(bool editing, bool animated) {
    (void)animated;
    editing_ = editing;
}

// --- Cells -------------------------------------------------------------------------

void UITableView::registerClass(std::function<std::shared_ptr<UITableViewCell>(const std::string&)> factory,
                                const std::string& identifier) {
    pool_.registerFactory(identifier, std::move(factory));
}

void UITableView::registerNib(const std::string& nibName, const std::string& identifier) {
    pool_.registerNib(nibName, identifier);
}

std::shared_ptr<UITableViewCell> UITableView::dequeueReusableCellWithIdentifier(const std::string& identifier) {
    // The pool's answer is passed on as it is, without the checks that the overload taking an
    // index path makes.
    return pool_.dequeue(identifier);
}

std::shared_ptr<UITableViewCell> UITableView::dequeueReusableCellWithIdentifier(const std::string& identifier,
                                                                                const NSIndexPath& indexPath) {
    (void)indexPath;
    // This overload never returns null: a missing registration and a registration that yields no
    // cell both throw.
    if (!pool_.isRegistered(identifier))
        throw std::invalid_argument("no cell class or interface file is registered for the reuse identifier \"" +
                                    identifier + "\"");
    auto cell = pool_.dequeue(identifier);
    if (!cell) throw std::invalid_argument("the registration for \"" + identifier + "\" made no cell");
    return cell;
}

// --- Data ---------------------------------------------------------------------------

void UITableView::reloadData() {
    // Whatever is keyed by index path goes, as an old path may mean another row in the new data.
    // With sections_ empty and dataKnown_ false, applyUpdates also knows that row changes reported
    // before the next layout need no work of their own.
    dropVisible();
    selected_.clear();
    measuredHeights_.clear();
    sections_.clear();
    dataKnown_ = false;
    setNeedsLayout();
}

void UITableView::putAway(const std::shared_ptr<UITableViewCell>& cell) {
    // The swipe helper lets go of the cell before the pool can hand it out for another row.
    rowSwipe_->forget(*cell);
    if (cell->superview().get() == this) cell->removeFromSuperview();
    pool_.enqueue(cell);
}

void UITableView::dropVisible() {
    // The map is emptied before any cell is put away, so code that runs meanwhile finds no
    // half-cleared entries. The clear is needed because a moved-from map has no guaranteed
    // content.
    auto visible = std::move(visible_);
    visible_.clear();
    for (const auto& [indexPath, cell] : visible) putAway(cell);
    for (auto* views : {&headers_, &footers_}) {
        auto dropped = std::move(*views);
        views->clear();
        for (const auto& [section, view] : dropped)
            if (view && view->superview().get() == this) view->removeFromSuperview();
    }
}

// Takes the first usable height in this order: the delegate's or else rowHeight_, the height
// measured from the row's cell, the estimate, the default. With automatic rows and an estimate of
// 60, a row counts as 60 until layoutPass has measured its cell at, say, 82.
CGFloat UITableView::rowHeightFor(const NSIndexPath& indexPath) {
    auto d = delegate();
    CGFloat height = d ? d->heightForRowAtIndexPath(self(), indexPath) : rowHeight_;
    if (usableHeight(height)) return height;
    auto measured = measuredHeights_.find(indexPath);
    if (measured != measuredHeights_.end()) return measured->second;
    return estimatedRowHeight_ > 0 ? estimatedRowHeight_ : kDefaultRowHeight;
}

void UITableView::ensureData() {
    if (dataKnown_) return;
    // Set first: a data source that asks the table for counts while answering
    // gets what is known so far instead of a loop.
    dataKnown_ = true;
    // Filled apart from sections_, because the data source may call back into the table while it
    // is being asked.
    std::vector<Section> sections;
    auto ds = dataSource();
    auto d = delegate();
    auto me = self();
    // Without a data source the count is 0, so the loop below never touches the null pointer.
    long count = ds ? ds->numberOfSectionsInTableView(me) : 0;
    if (count < 0) {
        SystemLog::write("UITableView: the data source gave " + std::to_string(count) + " sections; showing none");
        count = 0;
    }
    sections.resize(static_cast<std::size_t>(count));
    // A source that asks during the loop already sees the right number of sections; their rows
    // arrive with the final move.
    sections_ = sections;
    for (long s = 0; s < count; ++s) {
        Section& section = sections[static_cast<std::size_t>(s)];
        section.rows = ds->numberOfRowsInSection(me, s);
        if (section.rows < 0) {
            SystemLog::write("UITableView: the data source gave " + std::to_string(section.rows) +
                             " rows for section " + std::to_string(s) + "; showing none");
            section.rows = 0;
        }
        section.headerTitle = ds->titleForHeaderInSection(me, s);
        section.footerTitle = ds->titleForFooterInSection(me, s);
        bool grouped = style_ != UITableViewStylePlain;
        CGFloat header = d ? d->heightForHeaderInSection(me, s) : UITableViewAutomaticDimension;
        // A grouped table keeps this room even for an untitled section, a plain one does not. In
        // an untitled plain section a header view from the delegate therefore shows only if the
        // delegate gives a height as well.
        if (!usableHeight(header)) header = !section.headerTitle.empty() || grouped ? sectionHeaderHeight_ : 0;
        CGFloat footer = d ? d->heightForFooterInSection(me, s) : UITableViewAutomaticDimension;
        if (!usableHeight(footer)) footer = !section.footerTitle.empty() || grouped ? sectionFooterHeight_ : 0;
        section.header = header;
        section.footer = footer;
        // Heights are asked for all rows, not just those on screen, because each offset and the
        // content height are sums of them.
        for (long r = 0; r < section.rows; ++r) section.heights.push_back(rowHeightFor(NSIndexPath{s, r}));
    }
    sections_ = std::move(sections);
    placeSections();
}

// Turns heights into running offsets and must run after any height changes. With a table header of
// 50, a section header of 28 and rows of 44 and 60, the section's top is 50, its rows start at 78
// and 122, and its footer starts at 182.
void UITableView::placeSections() {
    CGFloat y = tableHeaderView_ ? tableHeaderView_->frame().size.height : 0;
    for (auto& section : sections_) {
        section.top = y;
        y += section.header;
        section.rowTops.clear();
        for (CGFloat height : section.heights) {
            section.rowTops.push_back(y);
            y += height;
        }
        y += section.footer;
    }
    if (tableFooterView_) y += tableFooterView_->frame().size.height;
    setContentSize(CGSizeMake(bounds().size.width, y));
}

// Looks at sections_ as it stands and asks nobody, so callers run ensureData or layoutNow first.
bool UITableView::exists(const NSIndexPath& indexPath) const {
    return indexPath.section >= 0 && indexPath.section < static_cast<long>(sections_.size()) && indexPath.row >= 0 &&
           indexPath.row < sections_[static_cast<std::size_t>(indexPath.section)].rows;
}

long UITableView::numberOfSections() {
    ensureData();
    return static_cast<long>(sections_.size());
}

long UITableView::numberOfRowsInSection(long section) {
    ensureData();
    // An unknown section has no rows; callers need not check the number beforehand.
    if (section < 0 || section >= static_cast<long>(sections_.size())) return 0;
    return sections_[static_cast<std::size_t>(section)].rows;
}

// --- Layout ---------------------------------------------------------------------------

void UITableView::layoutNow() {
    // When a data source or delegate calls in during a pass this does nothing, and the caller sees
    // what has been placed so far. A nested layout would alter the maps that layoutPass is walking
    // through.
    if (!layingOut_) layoutIfNeeded();
}

void UITableView::layoutSubviews() {
    UIScrollView::layoutSubviews();
    if (layingOut_) return;
    Flag busy(layingOut_);
    // Automatic heights learnt from the cells shown move the rows below them
    // and may bring others into view; every pass measures at least one new
    // row, so the passes end (the cap only guards against cells whose height
    // changes each time they are asked).
    for (int pass = 0; pass < 100 && layoutPass(); ++pass) {
    }
}

// Asks the delegate for a view first, then makes one from the section's title, and returns null
// when there is neither.
std::shared_ptr<UIView> UITableView::makeSupplementary(long section, bool header) {
    auto d = delegate();
    auto me = self();
    auto view =
        d ? (header ? d->viewForHeaderInSection(me, section) : d->viewForFooterInSection(me, section)) : nullptr;
    // The delegate may have reloaded the table while answering, so the bound is checked before
    // sections_ is indexed.
    if (!view && section < static_cast<long>(sections_.size())) {
        const Section& s = sections_[static_cast<std::size_t>(section)];
        const std::string& title = header ? s.headerTitle : s.footerTitle;
        if (title.empty()) return nullptr;
        auto titled = std::make_shared<UITableViewHeaderFooterView>();
        titled->textLabel()->setText(title);
        view = titled;
    }
    if (view) addSubview(view);
    return view;
}

// Works out what should show, retires the rest, then fills the gaps. The result is true when
// another pass is needed, either because a measured height moved the rows or because the data
// changed during a callback.
bool UITableView::layoutPass() {
    ensureData();
    auto ds = dataSource();
    auto d = delegate();
    auto me = self();
    CGRect visible = bounds();
    CGFloat width = visible.size.width;
    if (backgroundView_) backgroundView_->setFrame(visible);
    if (tableHeaderView_) tableHeaderView_->setFrame(CGRectMake(0, 0, width, tableHeaderView_->frame().size.height));
    if (tableFooterView_) {
        CGFloat height = tableFooterView_->frame().size.height;
        // The content size includes the footer view, so taking off its height gives its top.
        tableFooterView_->setFrame(CGRectMake(0, contentSize().height - height, width, height));
    }

    // Filled in rising order of section and row, the sorted order that binary_search below depends
    // on.
    std::vector<NSIndexPath> wanted;
    std::set<long> wantedHeaders;
    std::set<long> wantedFooters;
    for (long s = 0; s < static_cast<long>(sections_.size()); ++s) {
        const Section& section = sections_[static_cast<std::size_t>(s)];
        if (shows(section.top, section.header, visible)) wantedHeaders.insert(s);
        for (long r = 0; r < section.rows; ++r)
            if (shows(section.rowTops[r], section.heights[r], visible)) wanted.push_back(NSIndexPath{s, r});
        // A footer starts where the last row ends or, in a section without rows, right below the
        // header.
        CGFloat footerTop =
            section.rowTops.empty() ? section.top + section.header : section.rowTops.back() + section.heights.back();
        if (shows(footerTop, section.footer, visible)) wantedFooters.insert(s);
    }

    // Cells are retired before new ones are fetched, so the pool can hand them out again within
    // this same pass.
    for (auto it = visible_.begin(); it != visible_.end();) {
        if (std::binary_search(wanted.begin(), wanted.end(), it->first)) {
            ++it;
            continue;
        }
        // This copy keeps the cell alive once its map entry is erased.
        auto cell = it->second;
        it = visible_.erase(it);
        putAway(cell);
    }
    for (auto [views, keep] : {std::pair{&headers_, &wantedHeaders}, std::pair{&footers_, &wantedFooters}}) {
        for (auto it = views->begin(); it != views->end();) {
            if (keep->count(it->first)) {
                ++it;
                continue;
            }
            // Headers and footers are not pooled: the view is let go, and makeSupplementary
            // supplies one when the section shows again.
            if (it->second && it->second->superview().get() == this) it->second->removeFromSuperview();
            it = views->erase(it);
        }
    }

    bool heightsChanged = false;
    for (const auto& indexPath : wanted) {
        if (!exists(indexPath)) return true;  // the data source reloaded while answering
        auto& section = sections_[static_cast<std::size_t>(indexPath.section)];
        auto row = static_cast<std::size_t>(indexPath.row);
        CGRect frame = CGRectMake(0, section.rowTops[row], width, section.heights[row]);
        auto known = visible_.find(indexPath);
        if (known != visible_.end()) {
            // A row still on screen keeps its cell without asking the data source; only its frame
            // may have moved, for instance because a row above was measured.
            known->second->setFrame(frame);
            continue;
        }
        auto cell = ds ? ds->cellForRowAtIndexPath(me, indexPath) : nullptr;
        // A reload during the callback makes this pass's offsets worthless, so it stops before
        // recording the cell and another pass starts.
        if (!dataKnown_ || !exists(indexPath)) return true;
        if (!cell) {
            SystemLog::write("UITableView: the data source gave no cell for " + describe(indexPath) +
                             "; showing an empty one");
            cell = std::make_shared<UITableViewCell>();
        }
        // Recorded before the delegate is called, so cellForRowAtIndexPath finds the cell from
        // within those calls.
        visible_[indexPath] = cell;
        // Asked again because section.heights may hold just an estimate and does not tell whether
        // the row's height is automatic.
        CGFloat asked = d ? d->heightForRowAtIndexPath(me, indexPath) : rowHeight_;
        if (!usableHeight(asked)) {
            // Measured before the row's frame is imposed on it.
            CGFloat own = cell->sizeThatFits(CGSizeMake(width, 0)).height;
            if (!usableHeight(own)) own = 0;
            measuredHeights_[indexPath] = own;
            // If the estimate was 44 and the cell fits in 70, this row takes 70 now, but the rows
            // below keep their old tops until placeSections runs after the loops; the next pass
            // sets them 26 points lower.
            if (own != section.heights[row]) {
                section.heights[row] = own;
                frame.size.height = own;
                heightsChanged = true;
            }
        }
        cell->setFrame(frame);
        // The data source may have changed the texts of a reused cell of the
        // same size: its parts are laid out afresh, as for a new cell.
        cell->setNeedsLayout();
        // Placed low in the order, above only the background view, so header and footer views
        // added on top are not covered by a cell that appears later.
        if (cell->superview().get() != this) insertSubview(cell, backgroundView_ ? 1 : 0);
        // A row can be swiped open only if the data source can carry out the deletion.
        if (ds && ds->respondsToCommitEditingStyle()) rowSwipe_->attach(cell);
        // Set either way, since a reused cell may still look as it did for its previous row. The
        // truth is in selected_, which also covers rows off screen.
        cell->setSelected(selected_.count(indexPath) != 0, false);
        // Called last, so the delegate sees the finished cell and its own changes are not
        // overwritten.
        if (d) d->willDisplayCell(me, cell, indexPath);
    }

    for (long s : wantedHeaders) {
        const Section& section = sections_[static_cast<std::size_t>(s)];
        auto it = headers_.find(s);
        // A null view is stored too, so the delegate is not asked again in each pass while the
        // section stays in view.
        if (it == headers_.end()) it = headers_.emplace(s, makeSupplementary(s, true)).first;
        if (it->second) it->second->setFrame(CGRectMake(0, section.top, width, section.header));
    }
    for (long s : wantedFooters) {
        const Section& section = sections_[static_cast<std::size_t>(s)];
        auto it = footers_.find(s);
        if (it == footers_.end()) it = footers_.emplace(s, makeSupplementary(s, false)).first;
        CGFloat top =
            section.rowTops.empty() ? section.top + section.header : section.rowTops.back() + section.heights.back();
        if (it->second) it->second->setFrame(CGRectMake(0, top, width, section.footer));
    }

    if (heightsChanged) placeSections();
    return heightsChanged;
}

// --- Geometry and cells shown ---------------------------------------------------------

CGRect UITableView::rectForRowAtIndexPath(const NSIndexPath& indexPath) {
    ensureData();
    // Rows off screen have a rectangle as well. For an automatic row never shown it rests on the
    // estimate and may change once the cell is measured.
    if (!exists(indexPath)) return CGRectZero;
    const Section& section = sections_[static_cast<std::size_t>(indexPath.section)];
    auto row = static_cast<std::size_t>(indexPath.row);
    return CGRectMake(0, section.rowTops[row], bounds().size.width, section.heights[row]);
}

CGRect UITableView::rectForHeaderInSection(long section) {
    ensureData();
    if (section < 0 || section >= static_cast<long>(sections_.size())) return CGRectZero;
    const Section& s = sections_[static_cast<std::size_t>(section)];
    return CGRectMake(0, s.top, bounds().size.width, s.header);
}

std::optional<NSIndexPath> UITableView::indexPathForRowAtPoint(CGPoint point) {
    ensureData();
    if (point.x < 0 || point.x >= bounds().size.width) return std::nullopt;
    for (long s = 0; s < static_cast<long>(sections_.size()); ++s) {
        const Section& section = sections_[static_cast<std::size_t>(s)];
        for (long r = 0; r < section.rows; ++r) {
            CGFloat top = section.rowTops[static_cast<std::size_t>(r)];
            // The top edge belongs to the row and the bottom edge to what follows: with rows of 44
            // starting at 0, y = 44 gives row 1. Points on headers, footers or empty space give
            // nothing.
            if (point.y >= top && point.y < top + section.heights[static_cast<std::size_t>(r)])
                return NSIndexPath{s, r};
        }
    }
    return std::nullopt;
}

std::optional<NSIndexPath> UITableView::indexPathForCell(const std::shared_ptr<UITableViewCell>& cell) {
    // Pending changes are laid out first, so that the index paths in visible_ match the current
    // data.
    layoutNow();
    for (const auto& [indexPath, shown] : visible_)
        if (shown == cell) return indexPath;
    return std::nullopt;
}

std::shared_ptr<UITableViewCell> UITableView::cellForRowAtIndexPath(const NSIndexPath& indexPath) {
    layoutNow();
    auto it = visible_.find(indexPath);
    // A row off screen gives null; no cell is fetched for it.
    return it == visible_.end() ? nullptr : it->second;
}

std::vector<std::shared_ptr<UITableViewCell>> UITableView::visibleCells() {
    layoutNow();
    std::vector<std::shared_ptr<UITableViewCell>> cells;
    // The map is ordered by index path, so the cells come out from top to bottom.
    for (const auto& [indexPath, cell] : visible_) cells.push_back(cell);
    return cells;
}

std::vector<NSIndexPath> UITableView::indexPathsForVisibleRows() {
    layoutNow();
    std::vector<NSIndexPath> rows;
    for (const auto& [indexPath, cell] : visible_) rows.push_back(indexPath);
    return rows;
}

std::shared_ptr<UIView> UITableView::headerViewForSection(long section) {
    layoutNow();
    auto it = headers_.find(section);
    // Null means either that the header is out of view or that the section has no header view.
    return it == headers_.end() ? nullptr : it->second;
}

std::shared_ptr<UIView> UITableView::footerViewForSection(long section) {
    layoutNow();
    auto it = footers_.find(section);
    return it == footers_.end() ? nullptr : it->second;
}

void UITableView::scrollToRowAtIndexPath(const NSIndexPath& indexPath, UITableViewScrollPosition position,
                                         bool animated) {
    ensureData();
    if (!exists(indexPath)) {
        SystemLog::write("UITableView: cannot scroll to " + describe(indexPath) + ", which does not exist");
        return;
    }
    CGRect row = rectForRowAtIndexPath(indexPath);
    CGPoint offset = contentOffset();
    CGFloat height = bounds().size.height;
    // For a row from 880 to 924 in a table 400 high, top gives 880, middle 902 - 200 = 702 and
    // bottom 924 - 400 = 524. The last case moves only when the row sticks out, and then just far
    // enough to bring that edge in.
    switch (position) {
        case UITableViewScrollPositionTop: offset.y = row.origin.y; break;
        case UITableViewScrollPositionMiddle: offset.y = CGRectGetMidY(row) - height / 2; break;
        case UITableViewScrollPositionBottom: offset.y = CGRectGetMaxY(row) - height; break;
        case UITableViewScrollPositionNone:
            if (row.origin.y < offset.y)
                offset.y = row.origin.y;
            else if (CGRectGetMaxY(row) > offset.y + height)
                offset.y = CGRectGetMaxY(row) - height;
            break;
    }
    // The ends of the scrolling range win, so a row near the end of the content may stop short of
    // the position asked for.
    offset.y = std::clamp(offset.y, minimumContentOffset().y, maximumContentOffset().y);
    if (offset != contentOffset()) setContentOffset(offset, animated);
}

// --- Selection ---------------------------------------------------------------------------

void UITableView::selectRowAtIndexPath(const std::optional<NSIndexPath>& indexPath, bool animated,
                                       UITableViewScrollPosition position) {
    // No path clears the selection even when several rows may be selected. Neither this method nor
    // deselectRowAtIndexPath tells the delegate; only userSelectRow does.
    if (!indexPath || !allowsMultipleSelection_) {
        // A copy, because deselectRowAtIndexPath erases from selected_ while the loop runs.
        auto previous = selected_;
        for (const auto& row : previous)
            if (!indexPath || row != *indexPath) deselectRowAtIndexPath(row, animated);
    }
    if (!indexPath) return;
    ensureData();
    if (!exists(*indexPath)) return;
    selected_.insert(*indexPath);
    if (auto it = visible_.find(*indexPath); it != visible_.end()) it->second->setSelected(true, animated);
    if (position != UITableViewScrollPositionNone) scrollToRowAtIndexPath(*indexPath, position, animated);
}

void UITableView::deselectRowAtIndexPath(const NSIndexPath& indexPath, bool animated) {
    // This works for a row off screen too: layoutPass reads selected_ when the row's cell appears.
    selected_.erase(indexPath);
    if (auto it = visible_.find(indexPath); it != visible_.end()) it->second->setSelected(false, animated);
}

std::optional<NSIndexPath> UITableView::indexPathForSelectedRow() const {
    if (selected_.empty()) return std::nullopt;
    // With several rows selected this is the first in table order, not the one chosen last.
    return *selected_.begin();
}

std::vector<NSIndexPath> UITableView::indexPathsForSelectedRows() const { return {selected_.begin(), selected_.end()}; }

// Plays a whole tap, with the delegate's calls in the order of touch down, lift and selection.
// False means that the tap was refused or merely closed an open row; true that the selection was
// handled, including a tap that deselects.
bool UITableView::userSelectRow(const NSIndexPath& indexPath) {
    layoutNow();
    if (!exists(indexPath)) return false;
    // A tap while a row is open on its Delete button only closes it.
    if (rowSwipe_->close(true)) return false;
    if (!allowsSelection_ || (editing_ && !allowsSelectionDuringEditing_)) return false;
    if (!cellForRowAtIndexPath(indexPath)) {
        // The finger can only reach a row on screen: it scrolls there first.
        scrollToRowAtIndexPath(indexPath, UITableViewScrollPositionNone, false);
        layoutNow();
    }
    auto me = self();
    auto d = delegate();
    if (d && !d->shouldHighlightRowAtIndexPath(me, indexPath)) return false;
    if (auto cell = cellForRowAtIndexPath(indexPath)) cell->setHighlighted(true, false);
    if (d) d->didHighlightRowAtIndexPath(me, indexPath);
    // Looked up again, as the delegate may have reloaded the table and put another cell in this
    // row.
    if (auto cell = cellForRowAtIndexPath(indexPath)) cell->setHighlighted(false, false);
    if (d) d->didUnhighlightRowAtIndexPath(me, indexPath);
    // The delegate may redirect the tap to another row or refuse it with no value; from here on
    // only target counts.
    std::optional<NSIndexPath> target = d ? d->willSelectRowAtIndexPath(me, indexPath) : indexPath;
    if (!target || !exists(*target)) return false;
    // Where several rows may be selected, a second tap on a row deselects it and
    // didSelectRowAtIndexPath is not sent.
    if (allowsMultipleSelection_ && selected_.count(*target)) {
        deselectRowAtIndexPath(*target, false);
        if (d) d->didDeselectRowAtIndexPath(me, *target);
        return true;
    }
    if (!allowsMultipleSelection_) {
        auto previous = selected_;
        for (const auto& row : previous) {
            // Tapping the row already selected reports no deselection, yet didSelectRowAtIndexPath
            // is still sent for it below.
            if (row == *target) continue;
            deselectRowAtIndexPath(row, false);
            if (d) d->didDeselectRowAtIndexPath(me, row);
        }
    }
    // Stored before the delegate is told, so that indexPathForSelectedRow already gives the new
    // row inside the callback.
    selected_.insert(*target);
    if (auto cell = cellForRowAtIndexPath(*target)) cell->setSelected(true, false);
    if (d) d->didSelectRowAtIndexPath(me, *target);
    return true;
}

bool UITableView::canSwipeToDelete(const NSIndexPath& indexPath) {
    layoutNow();
    auto ds = dataSource();
    if (!ds || !ds->respondsToCommitEditingStyle() || !exists(indexPath)) return false;
    auto me = self();
    if (!ds->canEditRowAtIndexPath(me, indexPath)) return false;
    auto d = delegate();
    // Deleting is assumed without a delegate; one that answers with another style turns the swipe
    // off for that row.
    auto style = d ? d->editingStyleForRowAtIndexPath(me, indexPath) : UITableViewCellEditingStyleDelete;
    return style == UITableViewCellEditingStyleDelete;
}

bool UITableView::userDeleteRow(const NSIndexPath& indexPath) {
    if (!canSwipeToDelete(indexPath)) return false;
    // The table removes nothing here: the data source has to drop the row from its data and report
    // it, for instance through deleteRowsAtIndexPaths.
    dataSource()->commitEditingStyle(self(), UITableViewCellEditingStyleDelete, indexPath);
    return true;
}

// Any scrolling closes a row that stands open on its Delete button.
void UITableView::didScroll() { rowSwipe_->close(true); }

// --- Updates ------------------------------------------------------------------------------

void UITableView::reloadSections(const std::vector<long>& sections, UITableViewRowAnimation animation) {
    (void)animation;
    pending_.reloadedSections.insert(sections.begin(), sections.end());
    // Outside beginUpdates a change is applied at once. The exchange empties pending_ before
    // applyUpdates runs, so a change reported from a callback starts a batch of its own.
    if (updateDepth_ == 0) applyUpdates(std::exchange(pending_, {}));
}

void UITableView::reloadRowsAtIndexPaths(const std::vector<NSIndexPath>& indexPaths,
                                         UITableViewRowAnimation animation) {
    (void)animation;
    // These paths count rows as they were before the batch.
    pending_.reloaded.insert(pending_.reloaded.end(), indexPaths.begin(), indexPaths.end());
    if (updateDepth_ == 0) applyUpdates(std::exchange(pending_, {}));
}

void UITableView::insertRowsAtIndexPaths(const std::vector<NSIndexPath>& indexPaths,
                                         UITableViewRowAnimation animation) {
    (void)animation;
    // These paths count rows as they are after the whole batch, unlike those of deleted and
    // reloaded rows.
    pending_.inserted.insert(pending_.inserted.end(), indexPaths.begin(), indexPaths.end());
    if (updateDepth_ == 0) applyUpdates(std::exchange(pending_, {}));
}

void UITableView::deleteRowsAtIndexPaths(const std::vector<NSIndexPath>& indexPaths,
                                         UITableViewRowAnimation animation) {
    (void)animation;
    pending_.deleted.insert(pending_.deleted.end(), indexPaths.begin(), indexPaths.end());
    if (updateDepth_ == 0) applyUpdates(std::exchange(pending_, {}));
}

// Calls may nest; only the endUpdates that brings the depth back to 0 applies the batch.
void UITableView::beginUpdates() { ++updateDepth_; }

void UITableView::endUpdates() {
    // An endUpdates without its beginUpdates is ignored, which keeps the depth from going below 0.
    if (updateDepth_ == 0) return;
    if (--updateDepth_ == 0) applyUpdates(std::exchange(pending_, {}));
}

// Checks a whole batch first and only then renumbers what is keyed by index path, so a batch that
// does not fit ends in a logged reload and never in half-moved cells.
void UITableView::applyUpdates(Updates updates) {
    // Nothing was shown from the old data: the next layout asks afresh anyway.
    if (!dataKnown_ && sections_.empty()) {
        setNeedsLayout();
        return;
    }
    auto invalid = [this](const std::string& why) {
        SystemLog::write("UITableView: invalid update: " + why + "; reloading the table instead");
        reloadData();
    };
    auto ds = dataSource();
    auto me = self();
    // sections_ still describes the table before the batch, while the data source must already
    // answer for the state after it.
    const long oldSections = static_cast<long>(sections_.size());
    const long newSections = ds ? std::max<long>(0, ds->numberOfSectionsInTableView(me)) : 0;
    // A batch can reload sections but not add or remove any, so a changed count cannot be matched
    // up.
    if (newSections != oldSections)
        return invalid("the number of sections changed from " + std::to_string(oldSections) + " to " +
                       std::to_string(newSections));
    std::vector<long> newRows(static_cast<std::size_t>(newSections));
    for (long s = 0; s < newSections; ++s)
        newRows[static_cast<std::size_t>(s)] = std::max<long>(0, ds->numberOfRowsInSection(me, s));

    for (long s : updates.reloadedSections)
        if (s < 0 || s >= oldSections) return invalid("section " + std::to_string(s) + " does not exist");
    // Sets make a row named twice count once in the sums below.
    std::vector<std::set<long>> deleted(static_cast<std::size_t>(oldSections));
    std::vector<std::set<long>> reloaded(static_cast<std::size_t>(oldSections));
    std::vector<std::set<long>> inserted(static_cast<std::size_t>(oldSections));
    // Deleted and reloaded rows must exist in the old counts, inserted ones in the new.
    for (auto [list, into, before] :
         {std::tuple{&updates.deleted, &deleted, true}, std::tuple{&updates.reloaded, &reloaded, true},
          std::tuple{&updates.inserted, &inserted, false}}) {
        for (const auto& indexPath : *list) {
            bool fits = indexPath.section >= 0 && indexPath.section < oldSections && indexPath.row >= 0 &&
                        indexPath.row < (before ? sections_[static_cast<std::size_t>(indexPath.section)].rows
                                                : newRows[static_cast<std::size_t>(indexPath.section)]);
            if (!fits)
                return invalid(describe(indexPath) + " does not exist " + (before ? "before" : "after") +
                               " the update");
            (*into)[static_cast<std::size_t>(indexPath.section)].insert(indexPath.row);
        }
    }
    for (long s = 0; s < oldSections; ++s) {
        auto i = static_cast<std::size_t>(s);
        // A reloaded section is read anew as a whole, so its row count may change freely.
        if (updates.reloadedSections.count(s)) continue;
        // Five rows with two deleted and one inserted must leave four.
        long expected =
            sections_[i].rows - static_cast<long>(deleted[i].size()) + static_cast<long>(inserted[i].size());
        if (expected != newRows[i])
            return invalid("the number of rows in section " + std::to_string(s) + " after the update (" +
                           std::to_string(newRows[i]) + ") must equal the number before (" +
                           std::to_string(sections_[i].rows) + ") plus those inserted (" +
                           std::to_string(inserted[i].size()) + ") minus those deleted (" +
                           std::to_string(deleted[i].size()) + ")");
    }

    // Where each row that keeps its cell goes.
    std::map<NSIndexPath, NSIndexPath> moved;
    for (long s = 0; s < oldSections; ++s) {
        auto i = static_cast<std::size_t>(s);
        if (updates.reloadedSections.count(s)) continue;
        std::vector<long> survivors;
        for (long r = 0; r < sections_[i].rows; ++r)
            if (!deleted[i].count(r)) survivors.push_back(r);
        // Survivors fill the places not taken by insertions, in order. With rows 0 to 3, row 1
        // deleted and one inserted at 0, the survivors 0, 2, 3 go to 1, 2, 3.
        std::size_t next = 0;
        for (long n = 0; n < newRows[i]; ++n) {
            if (inserted[i].count(n) || next >= survivors.size()) continue;
            long old = survivors[next++];
            // A reloaded row uses up its place but gets no entry, so its cell, selection and
            // measured height are dropped and the row is asked for again.
            if (!reloaded[i].count(old)) moved[NSIndexPath{s, old}] = NSIndexPath{s, n};
        }
    }
    auto remap = [&](const NSIndexPath& old) -> std::optional<NSIndexPath> {
        auto it = moved.find(old);
        if (it == moved.end()) return std::nullopt;
        return it->second;
    };
    // A separate map, since renumbering in place could overwrite a cell not yet moved: after an
    // insertion at 0, old row 0 takes the key of old row 1.
    std::map<NSIndexPath, std::shared_ptr<UITableViewCell>> visible;
    for (const auto& [indexPath, cell] : visible_) {
        if (auto to = remap(indexPath))
            visible[*to] = cell;
        else
            putAway(cell);
    }
    visible_ = std::move(visible);
    std::set<NSIndexPath> selected;
    for (const auto& indexPath : selected_)
        if (auto to = remap(indexPath)) selected.insert(*to);
    selected_ = std::move(selected);
    std::map<NSIndexPath, CGFloat> measured;
    // Carried over so that rows measured before keep their height instead of falling back to the
    // estimate.
    for (const auto& [indexPath, height] : measuredHeights_)
        if (auto to = remap(indexPath)) measured[*to] = height;
    measuredHeights_ = std::move(measured);
    // Headers and footers are asked again with the new data.
    for (auto* views : {&headers_, &footers_}) {
        for (const auto& [section, view] : *views)
            if (view && view->superview().get() == this) view->removeFromSuperview();
        views->clear();
    }
    // The old offsets stay in sections_ until ensureData replaces them, using the measured heights
    // just carried over.
    dataKnown_ = false;
    setNeedsLayout();
}
