#include "excel/XlsxNamespaces.h"
#include "excel/XlsxWorkbook.h"

#include <algorithm>
#include <cstdlib>

namespace SimpleXlsx {

using namespace xmlw;


bool CWorkbook::SaveChain()
{
    PartFile part(partPath("xl/calcChain.xml"));
    if (!part.isOpen())
        return false;
    m_partFiles.push_back("xl/calcChain.xml");
    XmlStream& xml = part.xml();
    xml << declaration() << startElement("calcChain") << attribute("xmlns") << kNsMain;
    std::vector<std::string> chain;
    for (size_t k = 0; k < m_worksheets.size(); ++k) {
        if (!m_worksheets[k]->IsThereFormula())
            continue;
        m_worksheets[k]->GetCalcChain(chain);
        for (size_t i = 0; i < chain.size(); ++i) {
            xml << startElement("c");
            if (i == 0)
                xml << attribute("i") << k + 1;
            xml << attribute("r") << chain[i] << endElement();
        }
    }
    return part.close();
}

bool CWorkbook::SaveComments()
{
    if (m_comments.empty())
        return true;
    std::stable_sort(m_comments.begin(), m_comments.end(),
                     [](const Comment& a, const Comment& b) { return a.sheetIndex < b.sheetIndex; });
    std::vector<const Comment*> run;
    for (size_t i = 0; i <= m_comments.size(); ++i) {
        if (!run.empty() && (i == m_comments.size() || m_comments[i].sheetIndex != run.front()->sheetIndex)) {
            if (!SaveCommentList(run))
                return false;
            run.clear();
        }
        if (i < m_comments.size())
            run.push_back(&m_comments[i]);
    }
    return true;
}

bool CWorkbook::SaveCommentList(const std::vector<const Comment*>& comments)
{
    const std::string number = std::to_string(comments.front()->sheetIndex);
    const std::string commentsName = "xl/comments" + number + ".xml";
    m_partFiles.push_back(commentsName);
    {
        PartFile part(partPath(commentsName));
        if (!part.isOpen())
            return false;
        XmlStream& xml = part.xml();
        xml << declaration() << startElement("comments") << attribute("xmlns") << kNsMain;
        xml << startElement("authors") << startElement("author") << text()
            << EscapeXml(std::getenv("USERNAME") ? std::getenv("USERNAME") : "Unknown") << endElement("authors");
        xml << startElement("commentList");
        for (const Comment* comment : comments)
            AddComment(xml, *comment);
        if (!part.close())
            return false;
    }
    const std::string drawingName = "xl/drawings/vmlDrawing" + number + ".vml";
    m_partFiles.push_back(drawingName);
    PartFile part(partPath(drawingName));
    if (!part.isOpen())
        return false;
    XmlStream& xml = part.xml();
    xml << startElement("xml") << attribute("xmlns:v") << "urn:schemas-microsoft-com:vml"
        << attribute("xmlns:o") << "urn:schemas-microsoft-com:office:office" << attribute("xmlns:x")
        << "urn:schemas-microsoft-com:office:excel";
    xml << startElement("o:shapelayout") << attribute("v:ext") << "edit" << startElement("o:idmap")
        << attribute("v:ext") << "edit" << attribute("data") << 1 << endElement("o:shapelayout");
    xml << startElement("v:shapetype") << attribute("id") << "_x0000_t202" << attribute("coordsize")
        << "21600,21600" << attribute("o:spt") << 202 << attribute("path") << "m,l,21600r21600,l21600,xe";
    xml << startElement("v:stroke") << attribute("joinstyle") << "miter" << endElement();
    xml << startElement("v:path") << attribute("gradientshapeok") << "t" << attribute("o:connecttype") << "rect"
        << endElement("v:shapetype");
    for (const Comment* comment : comments)
        AddCommentDrawing(xml, *comment);
    return part.close();
}

void CWorkbook::AddComment(XmlStream& xml, const Comment& comment) const
{
    xml << startElement("comment") << attribute("ref") << CWorksheet::GetCellCoord(comment.cellRef)
        << attribute("authorId") << 0 << startElement("text");
    for (const auto& [font, runText] : comment.contents) {
        xml << startElement("r") << startElement("rPr");
        WriteFontFlags(xml, font.attributes);
        xml << startElement("sz") << attribute("val") << font.size << endElement();
        xml << startElement("rFont") << attribute("val") << EscapeXml(font.name, true) << endElement();
        xml << startElement("charset") << attribute("val") << 1 << endElement();
        WriteFontColor(xml, font);
        xml << endElement("rPr");
        xml << startElement("t") << text() << EscapeXml(runText) << endElement("r");
    }
    xml << endElement("comment");
}

void CWorkbook::AddCommentDrawing(XmlStream& xml, const Comment& comment)
{
    ++m_commentShapeCount;
    std::string style;
    if (comment.x >= 0 && comment.y >= 0 && comment.width > 0 && comment.height > 0)
        style = "position:absolute; margin-left:" + std::to_string(comment.x) +
                "pt;margin-top:" + std::to_string(comment.y) + "pt;width:" + std::to_string(comment.width) +
                "pt;height:" + std::to_string(comment.height) + "pt; z-index:2";
    if (comment.isHidden)
        style += ";visibility:hidden";
    if (std::any_of(comment.contents.begin(), comment.contents.end(),
                    [](const auto& run) { return run.second.find('\n') != std::string::npos; }))
        style += ";mso-wrap-style:tight";
    const std::string fill = EscapeXml(comment.fillColor, true);
    xml << startElement("v:shape") << attribute("id") << "_x0000_s" + std::to_string(m_commentShapeCount + 1000)
        << attribute("type") << "#_x0000_t202" << attribute("style") << style << attribute("fillcolor") << fill
        << attribute("o:insetmode") << "auto";
    xml << startElement("v:fill") << attribute("color2") << fill << endElement();
    xml << startElement("v:shadow") << attribute("on") << "t" << attribute("color") << "black"
        << attribute("obscured") << "t" << endElement();
    xml << startElement("v:path") << attribute("o:connecttype") << "none" << endElement();
    xml << startElement("v:textbox") << attribute("style") << "mso-direction-alt:auto" << startElement("div")
        << attribute("style") << "text-align:left" << endElement("v:textbox");
    xml << startElement("x:ClientData") << attribute("ObjectType") << "Note";
    xml << startElement("x:MoveWithCells") << endElement() << startElement("x:SizeWithCells") << endElement();
    xml << startElement("x:AutoFill") << text() << "False" << endElement();
    xml << startElement("x:Row") << text() << comment.cellRef.row - 1 << endElement();
    xml << startElement("x:Column") << text() << comment.cellRef.col << endElement();
    xml << endElement("v:shape");
}

bool CWorkbook::SaveSharedStrings()
{
    if (m_sharedStrings.empty())
        return true;
    PartFile part(partPath("xl/sharedStrings.xml"));
    if (!part.isOpen())
        return false;
    m_partFiles.push_back("xl/sharedStrings.xml");
    std::vector<const std::string*> byIndex(m_sharedStrings.size());
    for (const auto& [value, index] : m_sharedStrings)
        byIndex[index] = &value;
    XmlStream& xml = part.xml();
    xml << declaration() << startElement("sst") << attribute("xmlns") << kNsMain << attribute("count")
        << byIndex.size() << attribute("uniqueCount") << byIndex.size();
    for (const std::string* value : byIndex) {
        xml << startElement("si") << startElement("t");
        // Keep leading and trailing blanks.
        if (!value->empty() && (value->front() == ' ' || value->back() == ' '))
            xml << attribute("xml:space") << "preserve";
        xml << text() << EscapeXml(*value) << endElement("si");
    }
    return part.close();
}

bool CWorkbook::SaveWorkbook() const
{
    const std::string rel = std::string(kNsRelationships) + "/";
    {
        PartFile part(partPath(m_partFiles[6]));
        if (!part.isOpen())
            return false;
        XmlStream& xml = part.xml();
        xml << declaration() << startElement("Relationships") << attribute("xmlns") << kNsPackageRelationships;
        int id = 0;
        auto link = [&](const std::string& type, const std::string& target) {
            xml << startElement("Relationship") << attribute("Id") << "rId" + std::to_string(++id)
                << attribute("Type") << rel + type << attribute("Target") << target << endElement();
        };
        link("styles", "styles.xml");
        link("theme", "theme/theme1.xml");
        bool formulas = false;
        for (const auto& sheet : m_worksheets) {
            link("worksheet", "worksheets/sheet" + std::to_string(sheet->GetIndex()) + ".xml");
            formulas = formulas || sheet->IsThereFormula();
        }
        if (formulas)
            link("calcChain", "calcChain.xml");
        for (const auto& chart : m_chartsheets)
            link("chartsheet", "chartsheets/sheet" + std::to_string(chart->GetIndex()) + ".xml");
        if (!m_sharedStrings.empty())
            link("sharedStrings", "sharedStrings.xml");
        if (!part.close())
            return false;
    }
    PartFile part(partPath(m_partFiles[4]));
    if (!part.isOpen())
        return false;
    XmlStream& xml = part.xml();
    xml << declaration() << startElement("workbook") << attribute("xmlns") << kNsMain << attribute("xmlns:r")
        << kNsRelationships;
    xml << startElement("fileVersion") << attribute("appName") << "xl" << attribute("lastEdited") << 5
        << attribute("lowestEdited") << 5 << attribute("rupBuild") << 9302 << endElement();
    xml << startElement("workbookPr") << attribute("codeName") << "ThisWorkbook"
        << attribute("defaultThemeVersion") << 124226 << endElement();
    xml << startElement("bookViews") << startElement("workbookView") << attribute("xWindow") << 270
        << attribute("yWindow") << 630 << attribute("windowWidth") << 24615 << attribute("windowHeight") << 11445
        << endElement("bookViews");
    if (!m_worksheets.empty() || !m_chartsheets.empty()) {
        const bool formulas = std::any_of(m_worksheets.begin(), m_worksheets.end(),
                                          [](const auto& sheet) { return sheet->IsThereFormula(); });
        size_t sheetId = 0;
        size_t relationId = 2;
        auto sheet = [&](const std::string& title) {
            xml << startElement("sheet") << attribute("name") << EscapeXml(title, true) << attribute("sheetId")
                << ++sheetId << attribute("r:id") << "rId" + std::to_string(++relationId) << endElement();
        };
        xml << startElement("sheets");
        for (const auto& worksheet : m_worksheets)
            sheet(worksheet->GetTitle());
        relationId += formulas ? 1 : 0;
        for (const auto& chart : m_chartsheets)
            sheet(chart->GetTitle());
        xml << endElement("sheets");
    }
    xml << startElement("calcPr") << attribute("calcId") << 124519 << endElement();
    return part.close();
}

} // namespace SimpleXlsx
