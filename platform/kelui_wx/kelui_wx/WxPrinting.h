#pragma once
// Between the parts of the wx back end: printing and the print preview of a
// document's pages, pictures of whole sheets.
#include "kelui/WindowBackend.h"

#include <optional>
#include <string>
#include <vector>

class wxWindow;

namespace kel::ui::wx {

std::optional<PrinterChoice> choosePrinterOnScreen(PrintRequest& request, wxWindow* parent);
bool printPagesOnScreen(const PrinterChoice& printer, const std::string& document, const std::vector<const canvas::Image*>& pages,
                        wxWindow* parent);
bool previewPagesOnScreen(const PrinterChoice& printer, const std::string& document, const std::vector<const canvas::Image*>& pages,
                          wxWindow* parent);

} // namespace kel::ui::wx
