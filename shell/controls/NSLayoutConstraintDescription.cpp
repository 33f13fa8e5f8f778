/*
 * Writes a constraint as a line of text, and builds a variant of it by passing its parts to the
 * factory with another multiplier.
 */
#include "shell/controls/NSLayoutConstraintDescription.h"

#include "platform/foundation/StringFormat.h"
#include "platform/ui/NSLayoutConstraint.h"

std::string NSLayoutConstraintDescription::description(const NSLayoutConstraint& constraint) {
    // A constraint without identifier reads as the platform prints nil.
    const std::string& identifier = constraint.identifier();
    // A constant of 8 without an identifier gives "id: (null), constant: 8.000000".
    return stringWithFormat("id: %@, constant: %f", identifier.empty() ? std::string("(null)") : identifier,
                            constraint.constant());
}

std::shared_ptr<NSLayoutConstraint> NSLayoutConstraintDescription::constraintWithMultiplier(
    const NSLayoutConstraint& constraint, CGFloat multiplier) {
    // UIKit fixes a constraint's multiplier at creation, so a different one needs a new object,
    // which the caller has to activate in place of the old.
    return NSLayoutConstraint::constraintWithItem(constraint.firstItem(), constraint.firstAttribute(),
                                                  constraint.relation(), constraint.secondItem(),
                                                  constraint.secondAttribute(), multiplier, constraint.constant());
}
