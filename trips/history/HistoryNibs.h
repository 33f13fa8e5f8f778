#pragma once

// Registers the interface files "HistoryViewController" and "SwipeTableViewCell" (once).
void registerHistoryNibs();
