#pragma once
#include <ctime>
#include <string>

// A date as OLE keeps it: days since 30 December 1899 (the fraction is the time of
// day), with a status.
struct OleDate {
    enum Status { Valid = 0, Invalid = 1, Null = 2 };

    double value = 0.0;
    Status status = Valid;

    // The broken-down local date and time; false for a status other than valid or a
    // value out of range.
    bool toTm(std::tm* out) const;
    // From year, month (1-12), day, hour, minute, second; invalid when the fields do
    // not make a date.
    static OleDate fromFields(int year, int month, int day, int hour, int minute, int second);
    // The date's own text: "12/31/2024" for a date, with " 13:45:00" for date and time;
    // "Invalid DateTime" when invalid, empty when null.
    std::string text(bool withTime) const;
};
