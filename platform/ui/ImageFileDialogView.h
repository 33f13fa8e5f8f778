#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/UIView.h"

class UIButton;
class UIImage;
class UIImageView;
class UILabel;
class UIScrollView;

// The photo picker of this machine: a page that lists one folder, the way up
// ("‹ Home"), its folders, then its pictures (PNG and JPEG files); other files
// and hidden ones are left out. Where it is shows as the folders' names from
// the home folder ("Home › Pictures"). A tap on a folder opens it; a tap on a
// picture selects it and shows it beside the list; Choose hands the selected
// picture on, and a file that holds no picture says so. Cancel gives up.
class ImageFileDialogView : public UIView {
public:
    using Picked = std::function<void(const std::shared_ptr<UIImage>& image)>;

    // Lists nothing until a folder is opened.
    static std::shared_ptr<ImageFileDialogView> create(const std::string& title, Picked picked,
                                                       std::function<void()> cancelled);
    // Use create (the parts go in once the view is owned).
    ImageFileDialogView(Picked picked, std::function<void()> cancelled);

    const std::filesystem::path& directory() const { return directory_; }
    // Lists `directory` (a folder that cannot be read lists as empty, with the reason).
    void open(const std::filesystem::path& directory);
    // The row of an entry by what it shows ("‹ Home", "Trips", "car.png"), or nullptr.
    std::shared_ptr<UIButton> row(const std::string& title) const;
    const std::shared_ptr<UIButton>& cancelButton() const { return cancel_; }
    const std::shared_ptr<UIButton>& chooseButton() const { return choose_; }
    // The folder's place as a person reads it ("Home › Pictures").
    std::string location() const;
    // Shows the picture selected beside the list; hidden while none is.
    const std::shared_ptr<UIImageView>& preview() const { return preview_; }
    // What went wrong with the last choice, or "".
    std::string problem() const;

    void setFrame(CGRect frame) override;
    void layoutSubviews() override;

private:
    void build(const std::string& title);
    void select(const std::filesystem::path& file);
    void choose();
    std::shared_ptr<UIButton> makeRow(const std::string& title, bool folder, std::function<void()> tapped);

    std::filesystem::path directory_;
    Picked picked_;
    std::function<void()> cancelled_;
    std::shared_ptr<UIView> header_;
    std::shared_ptr<UILabel> title_;
    std::shared_ptr<UIButton> cancel_;
    std::shared_ptr<UIButton> choose_;
    std::shared_ptr<UILabel> location_;
    std::shared_ptr<UILabel> problem_;
    std::shared_ptr<UIScrollView> list_;
    std::vector<std::shared_ptr<UIButton>> rows_;
    std::shared_ptr<UIImageView> preview_;
    std::filesystem::path selected_;
    std::shared_ptr<UIImage> selectedImage_;
};
