/*
 * A deque used as a stack whose bottom falls off, so its size stays bounded.
 */
#include "view_history.h"

void ViewHistory::note(XRange left) {
    views_.push_back(left);
    if (views_.size() > most) views_.pop_front();
}

bool ViewHistory::take(XRange& range) {
    if (views_.empty()) return false;
    range = views_.back();
    views_.pop_back();
    return true;
}
