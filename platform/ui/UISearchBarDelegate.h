#pragma once
#include <memory>
#include <string>

#include "platform/ui/NSRange.h"

class UISearchBar;

// Hears and steers the editing of a search bar; every member is optional.
class UISearchBarDelegate {
public:
    virtual ~UISearchBarDelegate() = default;
    virtual void searchBarTextDidBeginEditing(const std::shared_ptr<UISearchBar>& searchBar) { (void)searchBar; }
    virtual void searchBarTextDidEndEditing(const std::shared_ptr<UISearchBar>& searchBar) { (void)searchBar; }
    // Asked before every edit by the user, as a text field's delegate is.
    virtual bool shouldChangeTextInRange(const std::shared_ptr<UISearchBar>& searchBar, NSRange range,
                                         const std::string& text) {
        (void)searchBar;
        (void)range;
        (void)text;
        return true;
    }
    // After every edit by the user, with the whole new text.
    virtual void textDidChange(const std::shared_ptr<UISearchBar>& searchBar, const std::string& searchText) {
        (void)searchBar;
        (void)searchText;
    }
    // The keyboard's Search key.
    virtual void searchBarSearchButtonClicked(const std::shared_ptr<UISearchBar>& searchBar) { (void)searchBar; }
    virtual void searchBarCancelButtonClicked(const std::shared_ptr<UISearchBar>& searchBar) { (void)searchBar; }
};
