// The text-document model: sections and their switch entries, the font,
// colour and style tables, styles, borders and tables.
#include <gtest/gtest.h>

#include <cmath>

#include "QNKDocBaseDocument.h"

namespace {

// The fields are filled in declaration order from braced lists such as {dcText, 0, "a"}, so
// reordering them would silently swap Kind and Param in the expectations below.
struct E {
  int32_t Kind, Param;
  std::string Text;
};

// Compares the entries by position. A wrong count ends only this helper, before the loop could
// index past the shorter list; the calling test runs on. Inside the loop a mismatch is reported
// with its entry number and the comparison continues.
void ExpectEntries(const TDocumentSection& ASection, const std::vector<E>& AExpected) {
  ASSERT_EQ(ASection.ContentCount(), static_cast<int32_t>(AExpected.size()));
  for (size_t i = 0; i < AExpected.size(); ++i) {
    const TDocContent& c = ASection.Contents()[i];
    EXPECT_EQ(c.Kind, AExpected[i].Kind) << "entry " << i;
    EXPECT_EQ(c.Param, AExpected[i].Param) << "entry " << i;
    EXPECT_EQ(c.Text, AExpected[i].Text) << "entry " << i;
  }
}

}  // namespace

TEST(BaseDocument, NewDocument) {
  TBaseDocument doc;
  for (TDocumentSection* s : {&doc.Page(), &doc.Header(), &doc.Footer()}) {
    EXPECT_FALSE(s->HasContent());
    // 17 is what the margins leave of the page: a width of 21 less 2 on the left and 2 on the
    // right, which agrees with the 16.5 and 19 that PageWidthsReachTables expects.
    EXPECT_FLOAT_EQ(s->Tables().ParentWidth, 17.0f);
    EXPECT_EQ(s->Style().GetFontName(), "Times New Roman");
    EXPECT_EQ(s->Style().GetFontID(), 0);
    EXPECT_FLOAT_EQ(s->Style().FontSize, 12);
    EXPECT_FLOAT_EQ(s->Heading1().FontSize, 24);
    EXPECT_FLOAT_EQ(s->Heading6().FontSize, 14);
  }
  ASSERT_EQ(doc.Styles().Count(), 1);
  EXPECT_EQ(doc.Styles().GetStyle(0)->StyleName, "Standard");
  EXPECT_EQ(doc.Styles().GetStyle(0)->GetFontName(), "Times New Roman");
  ASSERT_EQ(doc.Colors().Count(), 2);
  EXPECT_EQ(doc.Colors().GetColor(0), 0u);
  EXPECT_EQ(doc.Colors().GetColor(1), 0xFFFFFFu);
  ASSERT_EQ(doc.Fonts().Count(), 1);
  EXPECT_EQ(doc.GetDefaultFont(), "Times New Roman");
  EXPECT_EQ(doc.DocumentVersion, 1);
  EXPECT_EQ(doc.DocumentEditingTime, 0);
  EXPECT_EQ(doc.DocumentTitle, "Title");
  // rfind with start position 0 can match only at the very beginning, so this checks the prefix
  // and leaves the rest of the creator text open.
  EXPECT_EQ(doc.DocumentCreator.rfind("Quendral - ", 0), 0u);
  EXPECT_GT(doc.DocumentCreationDate, 40000.0);  // after 2009
  EXPECT_TRUE(doc.LinkedContents.empty());
}

TEST(BaseDocument, FormattingSwitchesAppendOnlyOnChange) {
  TBaseDocument doc;
  TDocumentSection& s = doc.Page();
  s.SetFontSize(0);                   // equal to the initial state: nothing
  s.SetTextAlignment(docAlignHorzLeft);
  // AddContent returns the new entry's index; 0 proves that the two setters before it appended
  // nothing. The switch state they compare with is separate from Style().FontSize, which is 12 in
  // a new document.
  EXPECT_EQ(s.AddContent(dcText, 0, "a"), 0);
  s.SetFontBold(true);
  s.SetFontBold(true);
  s.SetFontBold(false);
  s.SetFontSize(11.5f);
  s.SetFontSize(11.5f);
  s.SetFontSize(10.0005f);            // 10000.5 in single precision rounds to even
  s.SetTextAlignment(docAlignHorzCenter);
  s.SetFontItalic(true);
  s.SetFontUnderline(true);
  s.SetFontStrikeThrough(true);
  s.AddParagraph("p", -1);
  s.AddContentKind(dcPageBreak);
  s.AddContentText(dcHeading2, "h");
  // Sizes are stored in thousandths, so 11.5 becomes 11500. The three bold calls leave two entries
  // and the repeated 11.5 leaves one. The expected value for 10.0005 is computed in float with
  // nearbyint, because a rounding that takes halves upwards would give 10001.
  ExpectEntries(s, {{dcText, 0, "a"},
                    {dcBold, 1, ""},
                    {dcBold, 0, ""},
                    {dcFontSize, 11500, ""},
                    {dcFontSize, static_cast<int32_t>(std::nearbyint(10.0005f * 1000.0f)), ""},
                    {dcAlignCenter, 0, ""},
                    {dcItalic, 1, ""},
                    {dcUnderline, 1, ""},
                    {dcStrikeThrough, 1, ""},
                    {dcParagraph, -1, "p"},
                    {dcPageBreak, 0, ""},
                    {dcHeading2, 0, "h"}});
  EXPECT_TRUE(s.GetFontItalic());
  // Only the entries go; the italic flag stays on. The next SetFontItalic(true) therefore sees no
  // change and adds no dcItalic entry to the emptied section.
  s.ClearContents();
  EXPECT_FALSE(s.HasContent());
  s.SetFontItalic(true);  // state survives the clearing
  EXPECT_FALSE(s.HasContent());
}

TEST(BaseDocument, FontAndColourTables) {
  TBaseDocument doc;
  TDocumentFontTable& f = doc.Fonts();
  const int32_t arial = f.AddFont("Arial");
  EXPECT_EQ(arial, 1);
  // The lookup ignores letter case, so a second spelling returns the existing index, and the table
  // keeps the spelling that was added first.
  EXPECT_EQ(f.AddFont("ARIAL"), 1);
  EXPECT_EQ(f.GetFontName(1), "Arial");
  EXPECT_EQ(f.AddFont("ÄRIAL"), 2);
  EXPECT_EQ(f.IndexOfFont("ärial"), 2);  // UTF-8 letter case ignored
  EXPECT_EQ(f.GetFontName(7), "");
  EXPECT_EQ(f.GetFontName(-1), "");

  TDocumentColorTable& c = doc.Colors();
  // White is already entry 1 of a new document, and a known colour returns its index instead of
  // being added again.
  EXPECT_EQ(c.AddColor(0xFFFFFF), 1);
  EXPECT_EQ(c.AddColor(0x0000FF), 2);
  EXPECT_EQ(c.AddHexColor("#00FF00"), 3);
  EXPECT_EQ(c.GetColor(3), 0x00FF00u);
  // Unreadable text yields index 0, which is black, so the caller can't tell it from a valid
  // black. An index past the table likewise reads as 0.
  EXPECT_EQ(c.AddHexColor("nonsense"), 0);
  EXPECT_EQ(c.GetColor(99), 0u);
  // The number holds red in its lowest byte while the hex text puts red first: 0x0000FF reads as
  // "FF0000". Entry 3, 0x00FF00, looks the same both ways and could not reveal a swapped order.
  EXPECT_EQ(c.GetHexColor(2), "FF0000");
  uint8_t r, g, b;
  c.GetColorBytes(2, r, g, b);
  EXPECT_EQ(r, 255);
  EXPECT_EQ(g, 0);
  EXPECT_EQ(b, 0);
}

TEST(BaseDocument, ParagraphStyleAccessAndAssign) {
  TBaseDocument doc;
  TDocParagraphStyle& st = doc.Page().Style();
  st.SetTextColorHEX("#00ff00");
  // The setter enters the colour in the document's table; black and white hold 0 and 1, so green
  // gets 2.
  EXPECT_EQ(st.GetTextColorID(), 2);
  EXPECT_EQ(st.GetTextColorHEX(), "00FF00");
  st.SetTextColorHEX("xyz");
  EXPECT_EQ(st.GetTextColorID(), 0);
  // A negative background index falls back to 1, white, whereas unreadable text colour above falls
  // back to 0, black.
  st.SetBackgroundColorID(-3);
  EXPECT_EQ(st.GetBackgroundColorID(), 1);
  st.SetBackgroundColorID(40);  // stored even beyond the table
  EXPECT_EQ(st.GetBackgroundColorID(), 40);
  EXPECT_EQ(st.GetBackgroundColor(), 0u);
  st.SetBackgroundColorID(1);
  st.SetTextBackgroundColor(0x123456);
  // 0x123456 has the bytes 56, 34, 12 from the lowest up, and the hex text lists them in that
  // order.
  EXPECT_EQ(st.GetTextBackgroundColorHEX(), "563412");

  // An index beyond the one-entry font table is kept, but its name reads as empty. A negative
  // index is ignored, so 5 remains.
  st.SetFontID(5);
  EXPECT_EQ(st.GetFontID(), 5);
  EXPECT_EQ(st.GetFontName(), "");
  st.SetFontID(-1);
  EXPECT_EQ(st.GetFontID(), 5);
  st.SetFontName("times new roman");
  EXPECT_EQ(st.GetFontID(), 0);
  // The style keeps the spelling it was given, although index 0 was found under "Times New Roman"
  // in the table.
  EXPECT_EQ(st.GetFontName(), "times new roman");

  st.FontSize = 15;
  st.FontBold = true;
  st.TextAlignmentHorz = docAlignHorzRight;
  st.MarginLeft = 3;
  st.KeepWithNext = true;
  st.FontStrikeType = docStrikeTypeDouble;
  // AddStyle takes no argument: the new style gets its look from the page's Style(), which is why
  // the fields are set on st first. "Standard" holds index 0, so this one is 1 and is named
  // "Style1".
  const int32_t idx = doc.Styles().AddStyle();
  EXPECT_EQ(idx, 1);
  const TDocParagraphStyle& copy = *doc.Styles().GetStyle(idx);
  EXPECT_EQ(copy.StyleName, "Style1");
  EXPECT_EQ(copy.GetFontName(), "times new roman");
  EXPECT_FLOAT_EQ(copy.FontSize, 15);
  EXPECT_TRUE(copy.FontBold);
  EXPECT_EQ(copy.TextAlignmentHorz, docAlignHorzRight);
  EXPECT_EQ(copy.GetTextBackgroundColorID(), st.GetTextBackgroundColorID());
  EXPECT_FLOAT_EQ(copy.MarginLeft, 0);  // not copied
  EXPECT_FALSE(copy.KeepWithNext);
  EXPECT_EQ(copy.FontStrikeType, docStrikeTypeSingle);
  EXPECT_EQ(doc.Styles().GetStyle(2), nullptr);
}

TEST(BaseDocument, DefaultFontRenamesEntryZero) {
  TBaseDocument doc;
  doc.SetDefaultFont("Calibri");
  EXPECT_EQ(doc.Fonts().Count(), 1);
  EXPECT_EQ(doc.GetDefaultFont(), "Calibri");
  EXPECT_EQ(doc.Footer().Heading4().GetFontName(), "Calibri");
  // The section styles follow the new default font, while the "Standard" style still reports the
  // name it held before, though its index stays 0.
  EXPECT_EQ(doc.Styles().GetStyle(0)->GetFontName(), "Times New Roman");
  EXPECT_EQ(doc.Styles().GetStyle(0)->GetFontID(), 0);
}

TEST(BaseDocument, PageWidthsReachTables) {
  TBaseDocument doc;
  doc.SetPageMarginLeft(2.5);
  for (TDocumentSection* s : {&doc.Page(), &doc.Header(), &doc.Footer()})
    EXPECT_FLOAT_EQ(s->Tables().ParentWidth, 16.5f);
  // The height plays no part in the width given to tables, so 21 - 2.5 - 2 = 16.5 still stands.
  doc.PageHeight = 10;
  EXPECT_FLOAT_EQ(doc.Page().Tables().ParentWidth, 16.5f);
  TDocTable* t = doc.Page().Tables().AddTable({{"x"}});
  EXPECT_NEAR(t->Width, 16.5, 1e-6);
  doc.SetPageMargins(1, 1, 1, 1);
  EXPECT_FLOAT_EQ(doc.Page().Tables().ParentWidth, 19.0f);
  EXPECT_NEAR(t->Width, 16.5, 1e-6);  // existing tables keep their width
}

TEST(BaseDocument, TablesFromCells) {
  TBaseDocument doc;
  TDocumentSection& page = doc.Page();
  page.Style().FontBold = true;
  // The longest row sets the column count, here 3, and the short row is filled up with empty
  // cells. The parent width of 17 is split evenly, about 5.67 for each column.
  TDocTable* t = page.Tables().AddTable({{"a", "b", "c"}, {"d"}});
  ASSERT_EQ(t->RowCount(), 2);
  ASSERT_EQ(t->ColumnCount(), 3);
  EXPECT_EQ(t->Index(), 0);
  for (int c = 0; c < 3; ++c) EXPECT_NEAR(t->GetColumn(c)->Width, 17.0 / 3, 1e-6);
  ExpectEntries(t->GetCell(0, 1)->Section(), {{dcText, 0, "b"}});
  ExpectEntries(t->GetCell(1, 0)->Section(), {{dcText, 0, "d"}});
  EXPECT_FALSE(t->GetCell(1, 2)->Section().HasContent());
  EXPECT_TRUE(t->GetCell(1, 2)->Section().Style().FontBold);  // the holding section's look
  EXPECT_EQ(t->GetCell(1, 2)->ParentSection(), &page);
  EXPECT_FALSE(t->GetCell(0, 0)->Borders.Top);
  EXPECT_FLOAT_EQ(t->GetCell(0, 0)->Borders.WidthLeft, 0.02f);
  EXPECT_EQ(t->GetCell(2, 0), nullptr);
  EXPECT_EQ(t->GetCell(0, 3), nullptr);

  // A table without rows still takes an index and leaves its dcTable entry in the page, as the
  // entry list below shows.
  TDocTable* t2 = page.Tables().AddTable({});
  EXPECT_EQ(t2->Index(), 1);
  EXPECT_EQ(t2->RowCount(), 0);
  EXPECT_EQ(t2->ColumnCount(), 0);
  TDocTable* t3 = page.Tables().AddTable({{""}, {}});
  EXPECT_EQ(t3->RowCount(), 2);
  EXPECT_EQ(t3->ColumnCount(), 1);
  // The Param of a dcTable entry is the table's index, which ties a place in the page's content to
  // the table held by Tables().
  ExpectEntries(page, {{dcTable, 0, ""}, {dcTable, 1, ""}, {dcTable, 2, ""}});
  EXPECT_EQ(page.Tables().GetTable(3), nullptr);

  t->GetColumn(0)->Width = 4;
  t->SetColumnCount(1);
  EXPECT_EQ(t->ColumnCount(), 1);
  EXPECT_EQ(t->GetColumn(0)->Width, 4);
  t->SetSize(1, 2);
  EXPECT_EQ(t->GetColumn(0)->Width, 4);
  // Column 0 keeps its 4 through both size changes. Column 1 was dropped by SetColumnCount(1), so
  // it comes back with width 0, not its former 17 / 3.
  EXPECT_EQ(t->GetColumn(1)->Width, 0);
  ASSERT_NE(t->GetCell(0, 1), nullptr);
}

// Cells filled from texts are built when first asked for, exactly as if
// they had been built at once: with the holding section's look of that time.
TEST(BaseDocument, TableCellsBuiltWhenAskedFor) {
  TBaseDocument doc;
  TDocumentSection& page = doc.Page();
  page.Style().FontBold = true;
  page.Style().SetFontName("Tinos");
  TDocTable* t = page.Tables().AddTable({{"a", "", "c"}, {"d"}});
  // The look changes after AddTable but before the first GetCell, so the checks below can tell the
  // look remembered at filling time (bold, Tinos) from the current one.
  page.Style().FontBold = false;
  page.Style().SetFontName("Arimo");
  ASSERT_NE(t->UnbuiltCellText(0, 2), nullptr);
  EXPECT_EQ(*t->UnbuiltCellText(0, 0), "a");
  EXPECT_EQ(*t->UnbuiltCellText(0, 1), "");
  EXPECT_EQ(*t->UnbuiltCellText(1, 2), "");  // past the short row's texts
  // Null stands for a position outside the table as well as for a cell already built; a waiting
  // cell without text gives an empty string instead.
  EXPECT_EQ(t->UnbuiltCellText(1, 3), nullptr);
  EXPECT_EQ(t->UnbuiltCellText(2, 0), nullptr);
  EXPECT_EQ(t->UnbuiltCellText(-1, 0), nullptr);

  TDocTableCell* c = t->GetCell(0, 2);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(t->UnbuiltCellText(0, 2), nullptr);  // built now: its section holds the text
  ExpectEntries(c->Section(), {{dcText, 0, "c"}});
  EXPECT_TRUE(c->Section().Style().FontBold);
  EXPECT_EQ(c->Section().Style().GetFontName(), "Tinos");
  EXPECT_EQ(c->ParentSection(), &page);
  EXPECT_EQ(t->GetCell(0, 2), c);  // built once
  EXPECT_EQ(*t->UnbuiltCellText(0, 0), "a");  // the row's other cells wait
  EXPECT_FALSE(t->GetCell(0, 1)->Section().HasContent());
  EXPECT_FALSE(t->GetCell(1, 2)->Section().HasContent());
  TDocTableRow* row1 = t->GetRow(1);
  ASSERT_NE(row1, nullptr);
  EXPECT_NE(row1, t->GetRow(0));  // a row of its own, not the first one again
  EXPECT_EQ(row1->HeightMin, 0);
  row1->HeightExact = 12.5;
  EXPECT_EQ(t->GetRow(1)->HeightExact, 12.5);  // the same row on every call
  EXPECT_EQ(t->GetRow(2), nullptr);

  // SetSize builds every cell at once, with nothing left to build.
  t->SetSize(1, 1);
  EXPECT_EQ(t->UnbuiltCellText(0, 0), nullptr);
  ASSERT_NE(t->GetCell(0, 0), nullptr);
  // Cell (0, 0) was still waiting with the bold look; after SetSize it has the page's present
  // style, where bold is off.
  EXPECT_FALSE(t->GetCell(0, 0)->Section().Style().FontBold);
}

TEST(BaseDocument, TextBoxesLinkedContentsAndBorders) {
  TBaseDocument doc;
  TDocTextBox* box = doc.Page().TextBoxes().AddTextBox();
  box->Section().AddText("in a box");
  EXPECT_EQ(doc.Page().TextBoxes().Count(), 1);
  // The text went into the box's own section; the page holds only a dcTextBox entry with the box's
  // index.
  ExpectEntries(doc.Page(), {{dcTextBox, 0, ""}});
  EXPECT_EQ(doc.Page().TextBoxes().GetTextBox(1), nullptr);

  EXPECT_FALSE(doc.HasLinkedContent(0));
  const int32_t link = doc.AddLinkedContent(0, "https://example.org/?a=1&b=2");
  EXPECT_EQ(link, 0);
  EXPECT_TRUE(doc.HasLinkedContent(0));
  EXPECT_FALSE(doc.HasLinkedContent(1));
  doc.LinkedContents[0].RelationshipID = 7;
  EXPECT_EQ(doc.GetLinkedContentRelationshipID(0, 3), 7);
  // The second argument is the fallback for an index without linked content: index 0 gives its
  // stored 7, index 1 gives the 3 passed in.
  EXPECT_EQ(doc.GetLinkedContentRelationshipID(1, 3), 3);
  EXPECT_EQ(doc.GetLinkedContentRelationshipID(-1, -1), -1);

  TDocBorders b;
  EXPECT_FALSE(b.Left || b.Right || b.Top || b.Bottom);
  b.SetAllVisible(true);
  b.SetAllColorIDs(3);
  EXPECT_TRUE(b.Bottom);
  EXPECT_EQ(b.ColorRightID, 3);
}
