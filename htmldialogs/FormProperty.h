#pragma once
#include "objects/KelValue.h"

#include <cstdint>
#include <string>

// How a property of the parameter dialog is read from and written to its page.
enum class FormPropertyKind : int32_t {
    CheckBox = 1,    // check box or toggle of a bool value: checked state
    Input = 2,       // text, number, date, edit lookup, hidden or prompt input: value text
    PathButton = 3,  // division of class "singlePath" with a button: division content
    Select = 4,      // drop-down: index of the chosen option
    Radio = 5,       // radio button of a bool value: checked state
    Colour = 6,      // colour input: colour number
    Slider = 7,      // slider with its number box: the number box
    MultiValue = 8,  // one item of a multi-value property: value text
};

// One property of the parameter dialog: its control kind, current value, caption,
// the conditions written for it (empty: none) and, for a file property, its filter.
struct FormProperty {
    FormPropertyKind kind = FormPropertyKind::Input;
    KelValue value;
    std::string label;
    std::string warningConstraint;
    std::string errorConstraint;
    std::string enableConstraint;
    std::string fileFilter;
};
