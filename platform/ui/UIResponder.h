#pragma once
#include <memory>

// Something that can take part in event handling: views, view controllers.
// Every responder is owned through a shared_ptr (views and controllers are made
// with std::make_shared), so it can hand out weak references to itself.
//
// At most one responder is the first responder (the one editing, when a text
// input is); becoming it makes the previous one resign.
class UIResponder : public std::enable_shared_from_this<UIResponder> {
public:
    UIResponder() = default;
    virtual ~UIResponder() = default;
    UIResponder(const UIResponder&) = delete;
    UIResponder& operator=(const UIResponder&) = delete;

    // The next responder up the chain: a view's controller (for a controller's
    // view) or its superview; a controller's view's superview.
    virtual std::shared_ptr<UIResponder> nextResponder() const { return nullptr; }

    virtual bool canBecomeFirstResponder() const { return false; }
    // False when this responder cannot become first responder or the current
    // one refuses to resign.
    virtual bool becomeFirstResponder();
    virtual bool canResignFirstResponder() const { return true; }
    // True also when this responder was not the first responder.
    virtual bool resignFirstResponder();
    bool isFirstResponder() const;

    // The current first responder, or nullptr.
    static std::shared_ptr<UIResponder> currentFirstResponder();
    // Forgets the first responder without asking it (a fresh test).
    static void resetFirstResponder();
};
