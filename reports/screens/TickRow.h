#pragma once
#include <memory>
#include <string>

#include "platform/ui/UITableView.h"

// The row of the report pickers: a subtitle-style cell ("kCell", no selection
// highlight) with the text (tag 2) and a "tickIcon" (tag 3) 30 points in from
// the right; the chosen row shows the tick and the highlighted text colour,
// the others grey without a tick.
struct TickRow {
    static constexpr long kLabelTag = 2;
    static constexpr long kTickTag = 3;
    static std::shared_ptr<UITableViewCell> cell(const std::shared_ptr<UITableView>& table, const std::string& text,
                                                 bool chosen);
};
