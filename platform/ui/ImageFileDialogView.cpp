/*
 * Fills a page with the rows of one folder and lets a person pick a picture from it. The fixed
 * parts are built once; open then replaces the rows for each folder, and a tap on a row leads back
 * to open or on to select, which loads the picture and so decides whether choose has anything to
 * hand on. The current folder, the rows and the loaded picture are the state they share. Both open
 * and select end in layoutSubviews, since the message and the preview change the room left for the
 * list.
 */
#include "platform/ui/ImageFileDialogView.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "platform/ui/PicturesFolder.h"
#include "platform/ui/TextMeasuring.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIColor.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIScrollView.h"
#include "platform/ui/UIWindowScene.h"

namespace fs = std::filesystem;

namespace {
constexpr CGFloat kBar = 44;
constexpr CGFloat kRow = 44;
constexpr CGFloat kInset = 16;
constexpr CGFloat kButtonWidth = 80;
// A folder of thousands lists its first ones; the rest are a path away.
constexpr std::size_t kMostEntries = 500;
const char* const kStep = " \u203A ";  // between the names of a place: "Home › Pictures"

// Judges by the extension alone, in any letter case, so "CAR.JPG" is listed; whether the file
// holds a picture is found out only in select.
bool isPicture(const fs::path& file) {
    std::string extension = file.extension().string();
    // Taken as unsigned char because tolower is undefined for negative values, which a plain char
    // above 127 may have.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension == ".png" || extension == ".jpg" || extension == ".jpeg";
}

std::shared_ptr<UILabel> label(CGFloat size, bool bold, std::shared_ptr<UIColor> color) {
    auto made = std::make_shared<UILabel>();
    made->setFont(TextMeasuring::systemFontOfSize(size, bold));
    made->setTextColor(std::move(color));
    return made;
}

// Without a main scene the height is 0, and the header's bar then starts at the very top.
CGFloat statusBarHeight() {
    auto scene = UIApplication::sharedApplication().mainScene();
    return scene ? scene->statusBarManager().statusBarFrame().size.height : 0;
}

// The home folder's own name, and where a folder lies from it, in names a
// person reads; folders outside home lie on the "Computer".
struct Place {
    std::string top;
    std::vector<std::string> names;
};

// Compares the paths as text, so `folder` should be canonical, as home is made here. With home at
// /home/me, /home/me/Pictures gives "Home" and the one name Pictures, while /usr/share becomes
// ../../usr/share, whose first part sends it to "Computer" with usr and share.
Place placeOf(const fs::path& folder) {
    std::error_code ec;
    const fs::path home = fs::weakly_canonical(homeFolder(), ec);
    const fs::path relative = folder.lexically_relative(home);
    Place place;
    if (!home.empty() && !relative.empty() && *relative.begin() != "..") {
        place.top = "Home";
        // Home itself is "." relative to home, so it ends with no names at all.
        for (const auto& name : relative)
            if (name != ".") place.names.push_back(name.string());
    } else {
        place.top = "Computer";
        for (const auto& name : folder.relative_path()) place.names.push_back(name.string());
    }
    return place;
}

// The last name, or the top's when there is none: the home folder reads "Home" and the root
// "Computer".
std::string nameOf(const fs::path& folder) {
    const Place place = placeOf(folder);
    return place.names.empty() ? place.top : place.names.back();
}

std::shared_ptr<UIColor> selectionColor() { return UIColor::colorWithWhite(0.9, 1); }
}  // namespace

ImageFileDialogView::ImageFileDialogView(Picked picked, std::function<void()> cancelled)
    : picked_(std::move(picked)), cancelled_(std::move(cancelled)) {}

std::shared_ptr<ImageFileDialogView> ImageFileDialogView::create(const std::string& title, Picked picked,
                                                                 std::function<void()> cancelled) {
    auto view = std::make_shared<ImageFileDialogView>(std::move(picked), std::move(cancelled));
    view->build(title);
    return view;
}

void ImageFileDialogView::build(const std::string& title) {
    setBackgroundColor(UIColor::whiteColor());
    header_ = std::make_shared<UIView>();
    header_->setBackgroundColor(UIColor::colorWithWhite(0.97, 1));
    addSubview(header_);
    title_ = label(17, true, UIColor::blackColor());
    title_->setText(title);
    title_->setTextAlignment(NSTextAlignment::Center);
    header_->addSubview(title_);
    // Weak, because the view owns the buttons and the buttons keep these closures: a shared
    // pointer would make a cycle that never frees the view. shared_from_this needs an owner, so
    // build can only run after make_shared, not in the constructor.
    std::weak_ptr<ImageFileDialogView> weak = std::static_pointer_cast<ImageFileDialogView>(shared_from_this());
    cancel_ = UIButton::buttonWithType(UIButtonTypeSystem);
    cancel_->setTitle("Cancel", UIControlStateNormal);
    cancel_->titleLabel()->setFont(TextMeasuring::systemFontOfSize(17));
    // Lets KeyboardFocus::pressEscape press this button as a tap would.
    cancel_->setAnswersEscape();
    cancel_->addTarget(UIControlEventTouchUpInside, [weak](const auto&) {
        if (auto self = weak.lock(); self && self->cancelled_) self->cancelled_();
    });
    header_->addSubview(cancel_);
    choose_ = UIButton::buttonWithType(UIButtonTypeSystem);
    choose_->setTitle("Choose", UIControlStateNormal);
    choose_->titleLabel()->setFont(TextMeasuring::systemFontOfSize(17, true));
    choose_->setTitleColor(UIColor::colorWithWhite(0.7, 1), UIControlStateDisabled);
    // Stays off until select has loaded a picture; open turns it off again for each new folder.
    choose_->setEnabled(false);
    choose_->addTarget(UIControlEventTouchUpInside, [weak](const auto&) {
        if (auto self = weak.lock()) self->choose();
    });
    header_->addSubview(choose_);
    location_ = label(13, false, UIColor::colorWithWhite(0.45, 1));
    // Cuts a long place at its start, so that the folder's own name, which comes last, stays in
    // view.
    location_->setLineBreakMode(NSLineBreakMode::ByTruncatingHead);
    addSubview(location_);
    problem_ = label(15, false, UIColor::colorWithRed(0.85, 0.1, 0.1, 1));
    problem_->setNumberOfLines(0);
    addSubview(problem_);
    list_ = std::make_shared<UIScrollView>();
    list_->setAlwaysBounceVertical(true);
    addSubview(list_);
    preview_ = std::make_shared<UIImageView>();
    preview_->setContentMode(UIViewContentModeScaleAspectFit);
    preview_->setBackgroundColor(UIColor::colorWithWhite(0.95, 1));
    preview_->setHidden(true);
    addSubview(preview_);
}

std::shared_ptr<UIButton> ImageFileDialogView::makeRow(const std::string& title, bool folder,
                                                       std::function<void()> tapped) {
    auto row = UIButton::buttonWithType(UIButtonTypeCustom);
    row->setTitle(title, UIControlStateNormal);
    row->setTitleColor(UIColor::blackColor(), UIControlStateNormal);
    row->titleLabel()->setFont(TextMeasuring::systemFontOfSize(17));
    row->setContentHorizontalAlignment(UIControlContentHorizontalAlignmentLeft);
    // A folder's title stops 36 points short of the right edge instead of 16, clear of the chevron
    // that layoutSubviews puts within the last 28.
    row->setContentEdgeInsets(UIEdgeInsetsMake(0, kInset, 0, kInset + (folder ? 20 : 0)));
    if (folder) {
        // A folder opens: the chevron of a row that leads on.
        auto chevron = label(20, false, UIColor::colorWithWhite(0.6, 1));
        chevron->setText("\u203A");
        // The tag is how layoutSubviews finds the chevron again; a row without one has nothing to
        // place.
        chevron->setTag(1);
        row->addSubview(chevron);
    }
    row->addTarget(UIControlEventTouchUpInside, [tapped = std::move(tapped)](const auto&) { tapped(); });
    return row;
}

void ImageFileDialogView::open(const fs::path& directory) {
    std::error_code ec;
    // Resolves links and "..", so the row that leads up and the place shown follow the real
    // folder; if that fails, the path is used as given.
    directory_ = fs::weakly_canonical(directory, ec);
    if (ec) directory_ = directory;
    // Everything of the old folder goes before the new one is read, so a picture selected there
    // cannot be chosen from here.
    for (const auto& row : rows_) row->removeFromSuperview();
    rows_.clear();
    problem_->setText("");
    selected_.clear();
    selectedImage_.reset();
    preview_->setImage(nullptr);
    preview_->setHidden(true);
    choose_->setEnabled(false);
    location_->setText(location());

    std::vector<fs::path> folders;
    std::vector<fs::path> pictures;
    // The error code keeps a failed read from throwing: it ends the loop, and the entries found so
    // far are still listed. Only folders and pictures count towards the limit, which cuts in the
    // directory's own order, before the sorting below.
    for (fs::directory_iterator it(directory_, fs::directory_options::skip_permission_denied, ec), end;
         !ec && it != end && folders.size() + pictures.size() < kMostEntries; it.increment(ec)) {
        const fs::path entry = it->path();
        if (entry.filename().string().starts_with(".")) continue;  // hidden, as a file manager hides them
        // An error code of its own, so that one entry whose kind cannot be told does not end the
        // listing; it is then judged by its extension.
        std::error_code kind;
        if (it->is_directory(kind)) folders.push_back(entry);
        else if (isPicture(entry)) pictures.push_back(entry);
    }
    if (ec) problem_->setText("This folder cannot be read: " + ec.message());
    std::sort(folders.begin(), folders.end());
    std::sort(pictures.begin(), pictures.end());

    std::weak_ptr<ImageFileDialogView> weak = std::static_pointer_cast<ImageFileDialogView>(shared_from_this());
    // Each row keeps its own copy of the path, as the vectors here are gone by the time it is
    // tapped.
    auto openLater = [weak](fs::path folder) {
        return [weak, folder] {
            if (auto self = weak.lock()) self->open(folder);
        };
    };
    // The root is its own parent, so it gets no row leading up.
    if (directory_.has_parent_path() && directory_.parent_path() != directory_)
        rows_.push_back(makeRow("\u2039 " + nameOf(directory_.parent_path()), false, openLater(directory_.parent_path())));
    for (const auto& folder : folders) rows_.push_back(makeRow(folder.filename().string(), true, openLater(folder)));
    for (const auto& picture : pictures)
        rows_.push_back(makeRow(picture.filename().string(), false, [weak, picture] {
            if (auto self = weak.lock()) self->select(picture);
        }));
    for (const auto& row : rows_) list_->addSubview(row);
    list_->setContentOffset(CGPointZero);
    layoutSubviews();
}

// A file that does not load also undoes the earlier selection: the picture becomes null, the
// preview hides, Choose goes off and the rows lose their colour.
void ImageFileDialogView::select(const fs::path& file) {
    selected_ = file;
    selectedImage_ = TextMeasuring::imageWithContentsOfFile(file.string());
    problem_->setText(selectedImage_ ? "" : "\"" + file.filename().string() + "\" holds no picture that can be read.");
    preview_->setImage(selectedImage_);
    preview_->setHidden(!selectedImage_);
    choose_->setEnabled(selectedImage_ != nullptr);
    // Rows hold no path to compare, so the selected one is found by its title, which for a picture
    // is its file name.
    for (const auto& row : rows_)
        row->setBackgroundColor(selectedImage_ && row->titleForState(UIControlStateNormal) == file.filename().string()
                                    ? selectionColor()
                                    : UIColor::clearColor());
    layoutSubviews();
}

// Hands on the picture that select loaded, without reading the file again; leaving the page is up
// to the callback.
void ImageFileDialogView::choose() {
    if (selectedImage_ && picked_) picked_(selectedImage_);
}

std::shared_ptr<UIButton> ImageFileDialogView::row(const std::string& title) const {
    for (const auto& r : rows_)
        if (r->titleForState(UIControlStateNormal) == title) return r;
    return nullptr;
}

std::string ImageFileDialogView::location() const {
    const Place place = placeOf(directory_);
    std::string text = place.top;
    for (const auto& name : place.names) text += kStep + name;
    return text;
}

std::string ImageFileDialogView::problem() const { return problem_->text(); }

void ImageFileDialogView::setFrame(CGRect frame) {
    UIView::setFrame(frame);
    // Laid out at once: a touch may come before the screen is next drawn.
    layoutSubviews();
}

// Stacks the parts downwards, with y as the next free line. Under a status bar of 20 and with no
// message, the list starts at 20 + 44 + 6 + 24 = 94.
void ImageFileDialogView::layoutSubviews() {
    const CGSize size = bounds().size;
    const CGFloat top = statusBarHeight();
    header_->setFrame(CGRectMake(0, 0, size.width, top + kBar));
    // Leaves 90 points free on both sides, so the title stays centred between the buttons; the
    // width stops at 0 in a very narrow window.
    title_->setFrame(CGRectMake(kButtonWidth + 10, top, std::max<CGFloat>(0, size.width - 2 * (kButtonWidth + 10)), kBar));
    cancel_->setFrame(CGRectMake(8, top, kButtonWidth, kBar));
    choose_->setFrame(CGRectMake(size.width - 8 - kButtonWidth, top, kButtonWidth, kBar));
    CGFloat y = top + kBar + 6;
    location_->setFrame(CGRectMake(kInset, y, size.width - 2 * kInset, 20));
    y += 24;
    if (!problem_->text().empty()) {
        // The height depends on how the message wraps at this width, so it is measured anew at
        // each layout.
        CGSize needed = problem_->sizeThatFits(CGSizeMake(size.width - 2 * kInset, 0));
        problem_->setFrame(CGRectMake(kInset, y, size.width - 2 * kInset, needed.height));
        y += needed.height + 6;
    }
    problem_->setHidden(problem_->text().empty());
    // The picture selected beside the list: on its right in a wide window,
    // under it in a tall one.
    CGRect listArea = CGRectMake(0, y, size.width, std::max<CGFloat>(0, size.height - y));
    if (!preview_->isHidden()) {
        // At 800 by 600 with y at 74, the list keeps the left 400 points and the preview starts at
        // 416, 368 wide.
        if (size.width > size.height) {
            const CGFloat half = std::floor(size.width / 2);
            preview_->setFrame(CGRectMake(half + kInset, y + kInset, size.width - half - 2 * kInset,
                                          std::max<CGFloat>(0, size.height - y - 2 * kInset)));
            listArea.size.width = half;
        } else {
            // From a list area 706 high the preview's part is 282, rounded down from 282.4, and
            // the list keeps 424.
            const CGFloat shown = std::floor(listArea.size.height * 0.4);
            preview_->setFrame(CGRectMake(kInset, size.height - shown, size.width - 2 * kInset,
                                          std::max<CGFloat>(0, shown - kInset)));
            listArea.size.height -= shown;
        }
    }
    list_->setFrame(listArea);
    CGFloat rowY = 0;
    for (const auto& row : rows_) {
        row->setFrame(CGRectMake(0, rowY, listArea.size.width, kRow));
        if (auto chevron = row->viewWithTag(1)) chevron->setFrame(CGRectMake(listArea.size.width - kInset - 12, 0, 12, kRow));
        rowY += kRow;
    }
    // The full height of the rows, 440 for ten of them, is what the list can scroll through.
    list_->setContentSize(CGSizeMake(listArea.size.width, rowY));
}
