/*
 * Builds the welcome screen's view tree in code and registers it under a nib name for the
 * controller to load. A paging scroll view holds one wide content view with seven pages side by
 * side: the category question, five introduction pages and the account page. The back button,
 * dots, main buttons and sign-in line lie over it and don't scroll. The builders fill the
 * controller's weak outlets, and the controls call its actions through a weak pointer. Positions
 * are computed from the screen's bounds when the layout is built.
 */
#include "account/screens/SignInViewNib.h"

#include <mutex>

#include "account/screens/SignInViewController.h"
#include "platform/graphics/UIFont.h"
#include "platform/graphics/UIImage.h"
#include "platform/ui/NibRegistry.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIPageControl.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UIScrollView.h"
#include "store/AppConstants.h"

namespace {
using Screen = SignInViewController;

constexpr CGFloat kMargin = 30;
constexpr CGFloat kButtonHeight = 50;
// selectCategoryButtonTapped writes the highlight's size out as 160 by 30, so a change to the
// width or height here has to be made there too. The same goes for 175, which is this width plus a
// margin of 15.
constexpr CGFloat kCategoryWidth = 160;
constexpr CGFloat kCategoryHeight = 30;
// Leaves a gap of 20 between labels 30 high: the rows start at 0, 50 and 100.
constexpr CGFloat kCategoryRowStep = 50;

// Rows are counted within a column, so tag 4, in the right column at row 1, sits beside tag 1.
struct Category {
    const char* text;
    bool rightColumn;
    int row;
};
// By tag: the left column 0 to 2, the right column 3 to 5.
const Category kCategories[] = {{"Rideshare Driver", false, 0}, {"Small Business", false, 1},
                                {"Gig Worker", false, 2},       {"Medical", true, 0},
                                {"Organization", true, 1},      {"Charity", true, 2}};

// The content of one introduction page; its place in kIntroPages decides its page number.
struct IntroPage {
    const char* image;
    const char* title;
    const char* message;
};
// Pages 1 to 5; page 6 asks for the account.
const IntroPage kIntroPages[] = {
    {"welcome_page_autotrack", "Automatic tracking",
     "Drivlo detects your drives in the background and logs their miles from start to finish."},
    {"welcome_page_deduction", "Maximise your deduction",
     "On an average our users save $10,795 a year on tax deductions."},
    {"welcome_page_classify", "Classify with a swipe",
     "Swipe a trip to mark it business or personal. Drivlo remembers the places you visit often."},
    {"welcome_page_expenses", "Expenses beside your trips",
     "Keep parking, tolls and fuel with their receipts, next to the trip they belong to."},
    {"welcome_page_reports", "Reports in a tap",
     "Send a PDF or CSV report of any period, priced with the mileage rate of each year."},
};

// Connects a tap to a controller method that takes the sender. The controller owns the view tree
// and so the control; a strong pointer in the handler would keep both alive for ever. A tap after
// the controller is gone does nothing.
template <class Action>
void wire(UIControl& control, const std::weak_ptr<Screen>& weak, Action action) {
    control.addTarget(UIControlEventTouchUpInside, [weak, action](const std::shared_ptr<UIControl>& sender) {
        if (auto screen = weak.lock()) (screen.get()->*action)(sender);
    });
}

std::shared_ptr<UILabel> text(CGRect frame, const std::string& words, const std::shared_ptr<UIFont>& font,
                              NSTextAlignment alignment = NSTextAlignment::Center) {
    auto label = std::make_shared<UILabel>(frame);
    label->setText(words);
    label->setFont(font);
    label->setTextColor(UIColor::whiteColor());
    label->setTextAlignment(alignment);
    // Zero means no limit, so long text wraps within the frame's width.
    label->setNumberOfLines(0);
    return label;
}

// Sets no background or border. Continue and Sign Up get theirs from styleMainButton after
// loading, while the start button keeps this plain form with a title colour of its own.
std::shared_ptr<UIButton> wideButton(CGRect frame, const std::string& title) {
    auto button = std::make_shared<UIButton>(frame);
    button->setTitle(title, UIControlStateNormal);
    button->titleLabel()->setFont(UIFont::fontWithName("Avenir-Heavy", 18));
    return button;
}

// Page 0: the question and the six categories in two columns over the highlight.
void buildCategoryPage(UIView& content, Screen& owner, const std::weak_ptr<Screen>& weak, CGFloat width,
                       CGFloat height) {
    auto art = std::make_shared<UIImageView>(CGRectMake((width - 160) / 2, height * 0.12, 160, 160));
    art->setImage(UIImage::imageNamed("welcome_page_car"));
    art->setContentMode(UIViewContentModeScaleAspectFit);
    content.addSubview(art);
    content.addSubview(text(CGRectMake(kMargin, height * 0.12 + 170, width - 2 * kMargin, 40), "Welcome to Drivlo",
                            UIFont::fontWithName("Avenir-Heavy", 28)));
    auto question = text(CGRectMake(kMargin, height * 0.12 + 215, width - 2 * kMargin, 30),
                         "What best describes you?", UIFont::fontWithName("Avenir-Medium", 19));
    content.addSubview(question);

    // Added before the grid, so that the labels are drawn over it. Its y of 0 is provisional,
    // since selectCategoryButtonTapped places it, but the height already counts: styleControls
    // takes the corner radius from it, 0.33 * 30 = 9.9.
    auto selection = std::make_shared<UIView>(CGRectMake(15, 0, kCategoryWidth, kCategoryHeight));
    // The colour of a chosen purpose in onboarding.
    selection->setBackgroundColor(UIColor::colorWithRed(17.9 / 255, 173 / 255.0, 72 / 255.0, 1));
    content.addSubview(selection);

    // The gap of 20 is repeated in selectCategoryButtonTapped, which works out the highlight's
    // position from the question's frame. With a height of 800 the question starts at 96 + 215 =
    // 311 and ends at 341, so the grid starts at 361.
    const CGFloat top = question->frame().origin.y + question->frame().size.height + 20;
    auto grid = std::make_shared<UIView>(CGRectMake(0, top, width, 3 * kCategoryRowStep));
    content.addSubview(grid);
    // In tag order, like kCategories and the controller's kChoices; all three must change
    // together.
    std::weak_ptr<UILabel>* outlets[] = {&owner.rsdLabel_, &owner.smbLabel_, &owner.gigWorkerLabel_,
                                         &owner.medLabel_, &owner.orgLabel_, &owner.charityLabel_};
    for (long tag = 0; tag < 6; ++tag) {
        const auto& c = kCategories[tag];
        const CGRect frame = CGRectMake(c.rightColumn ? width - 175 : 15, c.row * kCategoryRowStep, kCategoryWidth,
                                        kCategoryHeight);
        auto label = text(frame, c.text, UIFont::fontWithName("Avenir-Book", 17));
        label->layer()->setCornerRadius(kCategoryHeight / 2);
        label->layer()->setBorderColor(UIColor::colorWithWhite(1, 0.6));
        label->layer()->setBorderWidth(0.66);
        grid->addSubview(label);
        // An untitled button over the label, with the same frame, takes the tap. The label stays
        // separate so that the controller can change its font through the outlet.
        auto button = std::make_shared<UIButton>(frame);
        // The tag is how the controller tells which of the six buttons was tapped.
        button->setTag(tag);
        wire(*button, weak, &Screen::selectCategoryButtonTapped);
        grid->addSubview(button);
        *outlets[tag] = label;
    }
    owner.questionLabel_ = question;
    owner.selectionView_ = selection;
}

// left is the page's x within the wide content view, so every x is offset by it. At width 375 page
// 3 starts at 1125 and its image at 1125 + 87.5 = 1212.5.
void buildIntroPage(UIView& content, const IntroPage& page, CGFloat left, CGFloat width, CGFloat height) {
    auto art = std::make_shared<UIImageView>(CGRectMake(left + (width - 200) / 2, height * 0.14, 200, 200));
    art->setImage(UIImage::imageNamed(page.image));
    art->setContentMode(UIViewContentModeScaleAspectFit);
    content.addSubview(art);
    auto title = text(CGRectMake(left + kMargin, height * 0.14 + 230, width - 2 * kMargin, 40), page.title,
                      UIFont::fontWithName("Avenir-Heavy", 26));
    // Replaces the unlimited lines set by text(): the title stays on one line and shrinks to fit a
    // narrow screen instead of wrapping.
    title->setNumberOfLines(1);
    title->setAdjustsFontSizeToFitWidth(true);
    content.addSubview(title);
    content.addSubview(text(CGRectMake(left + kMargin, height * 0.14 + 280, width - 2 * kMargin, 100), page.message,
                            UIFont::fontWithName("Avenir-Book", 18)));
}

void buildAccountPage(UIView& content, Screen& owner, const std::weak_ptr<Screen>& weak, CGFloat left,
                      CGFloat width, CGFloat height) {
    auto art = std::make_shared<UIImageView>(CGRectMake(left + (width - 160) / 2, height * 0.14, 160, 160));
    art->setImage(UIImage::imageNamed("welcome_page_car"));
    art->setContentMode(UIViewContentModeScaleAspectFit);
    content.addSubview(art);
    content.addSubview(text(CGRectMake(left + kMargin, height * 0.14 + 190, width - 2 * kMargin, 40),
                            "Ready to drive", UIFont::fontWithName("Avenir-Heavy", 26)));
    content.addSubview(text(CGRectMake(left + kMargin, height * 0.14 + 240, width - 2 * kMargin, 80),
                            "Create your free account to keep your trips safe on every device.",
                            UIFont::fontWithName("Avenir-Book", 18)));
    auto start = wideButton(CGRectMake(left + kMargin, height * 0.14 + 330, width - 2 * kMargin, kButtonHeight),
                            "Start Drivlo");
    start->setTitleColor(AppConstants::app_textfield_border_color_yellow(), UIControlStateNormal);
    // Connected by hand because didStartAppButtonTapped takes no sender, which wire() would pass.
    start->addTarget(UIControlEventTouchUpInside, [weak](const std::shared_ptr<UIControl>&) {
        if (auto screen = weak.lock()) screen->didStartAppButtonTapped();
    });
    content.addSubview(start);
    // styleControls uses this outlet to hide the button when nobody is signed in.
    owner.startAppBtn_ = start;
}

// Called when the controller loads its view. Outlets are set as the tree is built, so they are
// ready before viewDidLoad styles the controls.
NibRegistry::Objects welcomeScreen(Screen& owner) {
    const CGRect screen = UIScreen::mainScreen().bounds();
    const CGFloat width = screen.size.width, height = screen.size.height;
    // Requires a shared_ptr to own the controller already; otherwise shared_from_this throws.
    auto weak = std::weak_ptr<Screen>(std::static_pointer_cast<Screen>(owner.shared_from_this()));

    auto view = std::make_shared<UIView>(screen);
    view->setBackgroundColor(AppConstants::app_theme_color());
    auto scroll = std::make_shared<UIScrollView>(screen);
    scroll->setPagingEnabled(true);
    scroll->setBounces(false);
    scroll->setShowsHorizontalScrollIndicator(false);
    // Pages are numbered from 0, so there is one more than kLastPage: 7 * 375 = 2625 wide on a 375
    // wide screen. The content view below needs the same width.
    scroll->setContentSize(CGSizeMake(width * (Screen::kLastPage + 1), height));
    // Added first, so that the fixed controls added later are drawn above the pages and get their
    // taps.
    view->addSubview(scroll);
    auto content = std::make_shared<UIView>(CGRectMake(0, 0, width * (Screen::kLastPage + 1), height));
    scroll->addSubview(content);

    buildCategoryPage(*content, owner, weak, width, height);
    // Entry i becomes page i + 1, after the category page. Five entries fill pages 1 to 5; a sixth
    // would land on the account page unless kLastPage grew with it.
    for (std::size_t i = 0; i < std::size(kIntroPages); ++i)
        buildIntroPage(*content, kIntroPages[i], width * (i + 1), width, height);
    buildAccountPage(*content, owner, weak, width * Screen::kLastPage, width, height);

    // Over the pages: back, the dots, Continue or Sign Up, and the sign-in line.
    auto back = std::make_shared<UIButton>(CGRectMake(10, 44, 44, 44));
    back->setImage(UIImage::imageNamed("s_back_arrow.png"), UIControlStateNormal);
    wire(*back, weak, &Screen::backButtonTapped);
    view->addSubview(back);

    auto dots = std::make_shared<UIPageControl>(CGRectMake(0, height - 200, width, 20));
    // One dot for each page, so the page number from scrollViewDidScroll can be used directly as
    // the current dot.
    dots->setNumberOfPages(Screen::kLastPage + 1);
    view->addSubview(dots);

    // Shared by Continue and Sign Up, which lie on top of each other; showSignup and hideSignup
    // make sure that just one is visible.
    const CGRect mainFrame = CGRectMake(kMargin, height - 160, width - 2 * kMargin, kButtonHeight);
    auto next = wideButton(mainFrame, "Continue");
    wire(*next, weak, &Screen::continueButtonTapped);
    view->addSubview(next);
    auto signUp = wideButton(mainFrame, "Sign Up");
    wire(*signUp, weak, &Screen::signupFormBtnTapped);
    view->addSubview(signUp);

    // A container of its own, so that the controller can hide the question and its button together
    // through signInLabelView_.
    auto line = std::make_shared<UIView>(CGRectMake(kMargin, height - 95, width - 2 * kMargin, 30));
    line->addSubview(text(CGRectMake(0, 0, line->frame().size.width * 0.62, 30), "Already have an account?",
                          UIFont::fontWithName("Avenir-Medium", 15), NSTextAlignment::Right));
    // Takes the remaining 38 percent less a gap of 6. At screen width 375 the line is 315 wide:
    // the text ends at 195.3, and the button runs from 201.3 to 315.
    auto signIn = std::make_shared<UIButton>(
        CGRectMake(line->frame().size.width * 0.62 + 6, 0, line->frame().size.width * 0.38 - 6, 30));
    signIn->setTitle("Sign In", UIControlStateNormal);
    signIn->setTitleColor(AppConstants::app_textfield_border_color_yellow(), UIControlStateNormal);
    signIn->titleLabel()->setFont(UIFont::fontWithName("Avenir-Heavy", 15));
    signIn->setContentHorizontalAlignment(UIControlContentHorizontalAlignmentLeft);
    wire(*signIn, weak, &Screen::signInFormBtnTapped);
    line->addSubview(signIn);
    view->addSubview(line);

    // The outlets are weak, so each view must already be in the tree: once the local pointers go,
    // only the tree keeps it alive.
    owner.scrollView_ = scroll;
    owner.contentView_ = content;
    owner.pageCtrl_ = dots;
    owner.backBtn_ = back;
    owner.continueButton_ = next;
    owner.signUpBtn_ = signUp;
    owner.signInBtn_ = signIn;
    owner.signInLabelView_ = line;
    // loadView takes the first object as the controller's view, so the root has to stay at the
    // front.
    return {view};
}
}  // namespace

// May be called for every new screen; call_once registers the builder the first time only, even if
// calls come from several threads. The name must be the one loadView asks for.
void registerSignInViewNib() {
    static std::once_flag once;
    std::call_once(once, [] { NibRegistry::registerNib<Screen>("SignInViewController", welcomeScreen); });
}
