#include "platform/ui/ImageFileDialogView.h"

#include <algorithm>
#include <cctype>

#include "platform/ui/TextMeasuring.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIColor.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIScrollView.h"
#include "platform/ui/UIWindowScene.h"

namespace fs = std::filesystem;

namespace {
constexpr CGFloat kBar = 44;
constexpr CGFloat kRow = 44;
constexpr CGFloat kInset = 16;
// A folder of thousands lists its first ones; the rest are a path away.
constexpr std::size_t kMostEntries = 500;

bool isPicture(const fs::path& file) {
    std::string extension = file.extension().string();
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

CGFloat statusBarHeight() {
    auto scene = UIApplication::sharedApplication().mainScene();
    return scene ? scene->statusBarManager().statusBarFrame().size.height : 0;
}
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
    cancel_ = UIButton::buttonWithType(UIButtonTypeSystem);
    cancel_->setTitle("Cancel", UIControlStateNormal);
    cancel_->titleLabel()->setFont(TextMeasuring::systemFontOfSize(17));
    std::weak_ptr<ImageFileDialogView> weak = std::static_pointer_cast<ImageFileDialogView>(shared_from_this());
    cancel_->addTarget(UIControlEventTouchUpInside, [weak](const auto&) {
        if (auto self = weak.lock(); self && self->cancelled_) self->cancelled_();
    });
    header_->addSubview(cancel_);
    path_ = label(13, false, UIColor::colorWithWhite(0.45, 1));
    path_->setLineBreakMode(NSLineBreakMode::ByTruncatingHead);
    addSubview(path_);
    problem_ = label(15, false, UIColor::colorWithRed(0.85, 0.1, 0.1, 1));
    problem_->setNumberOfLines(0);
    addSubview(problem_);
    list_ = std::make_shared<UIScrollView>();
    list_->setAlwaysBounceVertical(true);
    addSubview(list_);
}

std::shared_ptr<UIButton> ImageFileDialogView::makeRow(const std::string& title, std::function<void()> tapped) {
    auto row = UIButton::buttonWithType(UIButtonTypeCustom);
    row->setTitle(title, UIControlStateNormal);
    row->setTitleColor(UIColor::blackColor(), UIControlStateNormal);
    row->titleLabel()->setFont(TextMeasuring::systemFontOfSize(17));
    row->setContentHorizontalAlignment(UIControlContentHorizontalAlignmentLeft);
    row->setContentEdgeInsets(UIEdgeInsetsMake(0, kInset, 0, kInset));
    row->addTarget(UIControlEventTouchUpInside, [tapped = std::move(tapped)](const auto&) { tapped(); });
    return row;
}

void ImageFileDialogView::open(const fs::path& directory) {
    std::error_code ec;
    directory_ = fs::weakly_canonical(directory, ec);
    if (ec) directory_ = directory;
    for (const auto& row : rows_) row->removeFromSuperview();
    rows_.clear();
    problem_->setText("");
    path_->setText(directory_.string());

    std::vector<fs::path> folders;
    std::vector<fs::path> pictures;
    for (fs::directory_iterator it(directory_, fs::directory_options::skip_permission_denied, ec), end;
         !ec && it != end && folders.size() + pictures.size() < kMostEntries; it.increment(ec)) {
        const fs::path entry = it->path();
        if (entry.filename().string().starts_with(".")) continue;  // hidden, as a file manager hides them
        std::error_code kind;
        if (it->is_directory(kind)) folders.push_back(entry);
        else if (isPicture(entry)) pictures.push_back(entry);
    }
    if (ec) problem_->setText("This folder cannot be read: " + ec.message());
    std::sort(folders.begin(), folders.end());
    std::sort(pictures.begin(), pictures.end());

    std::weak_ptr<ImageFileDialogView> weak = std::static_pointer_cast<ImageFileDialogView>(shared_from_this());
    auto openLater = [weak](fs::path folder) {
        return [weak, folder] {
            if (auto self = weak.lock()) self->open(folder);
        };
    };
    if (directory_.has_parent_path() && directory_.parent_path() != directory_)
        rows_.push_back(makeRow("..", openLater(directory_.parent_path())));
    for (const auto& folder : folders) rows_.push_back(makeRow(folder.filename().string() + "/", openLater(folder)));
    for (const auto& picture : pictures)
        rows_.push_back(makeRow(picture.filename().string(), [weak, picture] {
            if (auto self = weak.lock()) self->choose(picture);
        }));
    for (const auto& row : rows_) list_->addSubview(row);
    list_->setContentOffset(CGPointZero);
    layoutSubviews();
}

void ImageFileDialogView::choose(const fs::path& file) {
    auto image = TextMeasuring::imageWithContentsOfFile(file.string());
    if (!image) {
        problem_->setText("\"" + file.filename().string() + "\" holds no picture that can be read.");
        layoutSubviews();
        return;
    }
    if (picked_) picked_(image);
}

std::shared_ptr<UIButton> ImageFileDialogView::row(const std::string& title) const {
    for (const auto& r : rows_)
        if (r->titleForState(UIControlStateNormal) == title) return r;
    return nullptr;
}

std::string ImageFileDialogView::problem() const { return problem_->text(); }

void ImageFileDialogView::setFrame(CGRect frame) {
    UIView::setFrame(frame);
    // Laid out at once: a touch may come before the screen is next drawn.
    layoutSubviews();
}

void ImageFileDialogView::layoutSubviews() {
    const CGSize size = bounds().size;
    const CGFloat top = statusBarHeight();
    header_->setFrame(CGRectMake(0, 0, size.width, top + kBar));
    title_->setFrame(CGRectMake(90, top, std::max<CGFloat>(0, size.width - 180), kBar));
    cancel_->setFrame(CGRectMake(8, top, 80, kBar));
    CGFloat y = top + kBar + 6;
    path_->setFrame(CGRectMake(kInset, y, size.width - 2 * kInset, 20));
    y += 24;
    if (!problem_->text().empty()) {
        CGSize needed = problem_->sizeThatFits(CGSizeMake(size.width - 2 * kInset, 0));
        problem_->setFrame(CGRectMake(kInset, y, size.width - 2 * kInset, needed.height));
        y += needed.height + 6;
    }
    problem_->setHidden(problem_->text().empty());
    list_->setFrame(CGRectMake(0, y, size.width, std::max<CGFloat>(0, size.height - y)));
    CGFloat rowY = 0;
    for (const auto& row : rows_) {
        row->setFrame(CGRectMake(0, rowY, size.width, kRow));
        rowY += kRow;
    }
    list_->setContentSize(CGSizeMake(size.width, rowY));
}
