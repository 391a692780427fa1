#pragma once
// Proposes which source column feeds which application field, from the names alone:
// a normaliser, a fixed table of synonyms of drill-hole and block-model files, a
// similarity score between two names and the assignment of columns to fields.
#include <string>
#include <vector>

// Lower-case ASCII letters; " %", "_%" and "%" become "_pct", "g/t" becomes "gt";
// every other byte that is no letter or digit becomes "_".
std::string normalizeColumnName(const std::string& name);

// True when b is listed as a synonym of key a, or a of key b. Both are compared as
// given (normalised names); a name is its own synonym only where the table says so.
bool areSynonyms(const std::string& a, const std::string& b);

// Length of the longest run of consecutive characters found in both; 0 when either
// is empty.
int longestCommonSubstring(const std::string& a, const std::string& b);

// Score in [0, 1] of two normalised names: 1 when equal, 0.99 for synonyms, 0 when
// either has fewer than 3 characters, else from the characters they share and their
// longest common run; below 1 for different names.
double columnSimilarity(const std::string& a, const std::string& b);

// One entry per application field, in order: the index of the file column matched to
// it, or -1. Each column goes to at most one field and each field gets at most one
// column, scored above 0.4.
std::vector<int> matchColumns(std::vector<std::string> applicationFields, std::vector<std::string> fileColumns);
