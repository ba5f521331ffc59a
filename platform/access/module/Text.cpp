// Text: the report as shown, in characters, with its caret and selection.
#include "platform/access/module/Interfaces.h"

#include <algorithm>

#include "platform/access/module/AccessibleTree.h"
#include "platform/access/module/ObjectKinds.h"
#include "platform/access/module/TextUnits.h"
#include "platform/text/DisplayText.h"

namespace platform::access {
namespace {

int Length(const Node& node) {
    return static_cast<int>(node.text.size());
}

gchar* Characters(const Node& node, int nStart, int nEnd) {
    nStart = std::clamp(nStart, 0, Length(node));
    nEnd = nEnd < 0 ? Length(node) : std::clamp(nEnd, nStart, Length(node));
    return g_strdup(EncodeUtf8(std::u32string_view(node.text).substr(
                                   static_cast<size_t>(nStart), static_cast<size_t>(nEnd - nStart)))
                        .c_str());
}

gchar* GetText(AtkText* pText, gint nStart, gint nEnd) {
    return Characters(NodeOf(pText), nStart, nEnd);
}

gint CharacterCount(AtkText* pText) {
    return Length(NodeOf(pText));
}

gunichar CharacterAt(AtkText* pText, gint nOffset) {
    const Node& node = NodeOf(pText);
    return nOffset >= 0 && nOffset < Length(node) ? node.text[static_cast<size_t>(nOffset)] : 0;
}

gint CaretOffset(AtkText* pText) {
    return NodeOf(pText).nCaret;
}

// The byte offset in the shown (UTF-8) text of a character offset.
int ShownByte(const Node& node, int nCharacter) {
    return ByteOffset(node.utf8, nCharacter);
}

gboolean SetCaretOffset(AtkText* pText, gint nOffset) {
    const Node& node = NodeOf(pText);
    if (IsGone(node)) {
        return FALSE;
    }
    node.pTree->Host().SetCaret(
        node.hWnd, ControlOffset(node.pTree->Host().TextOf(node.hWnd), ShownByte(node, nOffset)));
    return TRUE;
}

gchar* StringAt(const Node& node, int nOffset, TextUnit unit, gint* pStart, gint* pEnd) {
    const TextSpan span = UnitAt(node.text, nOffset, unit);
    *pStart = span.nStart;
    *pEnd = span.nEnd;
    return Characters(node, span.nStart, span.nEnd);
}

TextUnit UnitOfGranularity(AtkTextGranularity granularity) {
    switch (granularity) {
        case ATK_TEXT_GRANULARITY_CHAR:
            return TextUnit::Character;
        case ATK_TEXT_GRANULARITY_WORD:
            return TextUnit::Word;
        default:
            return TextUnit::Line;  // sentences and paragraphs are the report's lines
    }
}

gchar* StringAtOffset(AtkText* pText, gint nOffset, AtkTextGranularity granularity, gint* pStart,
                      gint* pEnd) {
    return StringAt(NodeOf(pText), nOffset, UnitOfGranularity(granularity), pStart, pEnd);
}

gchar* TextAtOffset(AtkText* pText, gint nOffset, AtkTextBoundary boundary, gint* pStart,
                    gint* pEnd) {
    const TextUnit unit =
        boundary == ATK_TEXT_BOUNDARY_CHAR ? TextUnit::Character
        : boundary == ATK_TEXT_BOUNDARY_WORD_START || boundary == ATK_TEXT_BOUNDARY_WORD_END
            ? TextUnit::Word
            : TextUnit::Line;
    return StringAt(NodeOf(pText), nOffset, unit, pStart, pEnd);
}

gint CountSelections(AtkText* pText) {
    const Node& node = NodeOf(pText);
    return !IsGone(node) && node.bSelected ? 1 : 0;
}

gchar* Selection(AtkText* pText, gint nSelection, gint* pStart, gint* pEnd) {
    const Node& node = NodeOf(pText);
    *pStart = *pEnd = 0;
    if (nSelection != 0 || CountSelections(pText) == 0) {
        return nullptr;
    }
    int nStart = 0;
    int nEnd = 0;
    node.pTree->Host().SelectionOf(node.hWnd, nStart, nEnd);
    *pStart = ShownCharacter(node, nStart);
    *pEnd = ShownCharacter(node, nEnd);
    return Characters(node, *pStart, *pEnd);
}

void CharacterExtents(AtkText* pText, gint nOffset, gint* pX, gint* pY, gint* pW, gint* pH,
                      AtkCoordType coords) {
    *pX = *pY = *pW = *pH = -1;
    const Node& node = NodeOf(pText);
    if (IsGone(node) || nOffset < 0 || nOffset >= Length(node)) {
        return;
    }
    const std::string character =
        EncodeUtf8(std::u32string_view(node.text).substr(static_cast<size_t>(nOffset), 1));
    ScreenBox box;
    if (!node.pTree->Host().CharacterBox(node.hWnd, ShownByte(node, nOffset), character,
                                         coords == ATK_XY_SCREEN, box)) {
        return;  // not drawn, or scrolled out of view
    }
    *pX = box.x;
    *pY = box.y;
    *pW = box.nWidth;
    *pH = box.nHeight;
}

}  // namespace

// The character offset in the shown text of a byte offset in the control's own text.
int ShownCharacter(const Node& node, int nControlOffset) {
    return CharacterOffset(node.utf8,
                           DisplayOffset(node.pTree->Host().TextOf(node.hWnd), nControlOffset));
}

void TextInit(gpointer pInterface, gpointer) {
    auto* pText = static_cast<AtkTextIface*>(pInterface);
    pText->get_text = GetText;
    pText->get_character_count = CharacterCount;
    pText->get_character_at_offset = CharacterAt;
    pText->get_caret_offset = CaretOffset;
    pText->set_caret_offset = SetCaretOffset;
    pText->get_string_at_offset = StringAtOffset;
    pText->get_text_at_offset = TextAtOffset;
    pText->get_n_selections = CountSelections;
    pText->get_selection = Selection;
    pText->get_character_extents = CharacterExtents;
}

}  // namespace platform::access
