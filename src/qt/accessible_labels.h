// What a screen reader finds in a painted game area: the labels the model names for it
// (the idiom, its reading and meaning, the verdict, the score, the time), each with its
// caption, and told when a caption changes.
#pragma once

namespace qtfront {

class FormView;

// Lets Qt's accessibility find the named labels inside every FormView.
void InstallAccessibleLabels();
// Tells the accessibility bus that child `index` of the view's named labels changed.
void NotifyLabelChanged(FormView* view, int index);

}  // namespace qtfront
