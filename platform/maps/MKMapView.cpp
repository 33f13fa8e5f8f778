/*
 * Keeps the shown region and a list of pins told apart by pointer, not by coordinate. Adding
 * ignores null and repeats; removing skips pins that are not in the list.
 */
#include "platform/maps/MKMapView.h"

#include <algorithm>

void MKMapView::setRegion(const MKCoordinateRegion& region, bool) { region_ = region; }

void MKMapView::addAnnotation(const std::shared_ptr<MKPointAnnotation>& annotation) {
    if (annotation && std::find(annotations_.begin(), annotations_.end(), annotation) == annotations_.end())
        annotations_.push_back(annotation);
}

void MKMapView::removeAnnotations(const std::vector<std::shared_ptr<MKPointAnnotation>>& annotations) {
    std::erase_if(annotations_, [&](const auto& kept) {
        return std::find(annotations.begin(), annotations.end(), kept) != annotations.end();
    });
}
