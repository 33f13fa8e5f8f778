#pragma once
#include <memory>

#include "platform/ui/UISearchBarDelegate.h"
#include "platform/ui/UITableView.h"

class UIButton;
class UISearchBar;

// A search popup that rises from below the screen: "Close", a search bar and
// a list of five numbered rows. Typing searches nothing yet; no screen opens
// it today.
class SearchMerchantsView : public UIView,
                            public UISearchBarDelegate,
                            public UITableViewDataSource,
                            public UITableViewDelegate {
public:
    // initWithFrame: builds the popup and opens it.
    static std::shared_ptr<SearchMerchantsView> create(CGRect frame);
    explicit SearchMerchantsView(CGRect frame);

    void closeView();

    const std::shared_ptr<UISearchBar>& searchBar() const { return searchBar_; }
    const std::shared_ptr<UITableView>& tableView() const { return tableView_; }
    const std::shared_ptr<UIButton>& closeButton() const { return closeButton_; }

    long numberOfRowsInSection(const std::shared_ptr<UITableView>& tableView, long section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(const std::shared_ptr<UITableView>& tableView,
                                                           const NSIndexPath& indexPath) override;

private:
    void build();
    void open();

    std::shared_ptr<UIButton> closeButton_;
    std::shared_ptr<UISearchBar> searchBar_;
    std::shared_ptr<UITableView> tableView_;
    bool closing_ = false;
};
