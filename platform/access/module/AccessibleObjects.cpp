/*
 * Shows the program's dialogs, controls and list lines to assistive technology as ATK objects. An
 * AccessibleTree builds one object with a Node for the application, and more below it as dialogs
 * appear; ATK's calls reach the free functions here, which find the Node behind the object and
 * answer from the live window or from text and caret kept in the Node. News goes the other way:
 * the tree's change methods look up the Node by window, compare with what was last told and emit
 * signals for the difference. An object can outlive its window, because a client may still hold a
 * reference, so its Node is marked by a null hWnd and window access is preceded by a check for
 * that. Text offsets given to ATK count characters, while the controls count bytes of their own
 * text, so offsets are converted on the way in and out.
 */
#include "platform/access/module/AccessibleObjects.h"

#include <FL/Fl_Text_Display.H>
#include <FL/Fl_Window.H>
#include <FL/fl_draw.H>

#include <algorithm>
#include <cerrno>
#include <initializer_list>
#include <utility>

#include "platform/access/module/TextUnits.h"
#include "platform/system/WinMessages.h"
#include "platform/text/Cp1252.h"
#include "platform/text/DisplayText.h"
#include "platform/ui/linux/DialogWindow.h"
#include "platform/ui/linux/EditWindow.h"
#include "platform/ui/linux/ListBoxWindow.h"

namespace platform::access {
namespace {

// The instance and class of every object of ours: an ATK object that knows its node.
struct Accessible {
    // Has to stay the first member: GObject treats a pointer to the instance as a pointer to its
    // parent type, and NodeOf casts it back.
    AtkObject parent;
    // Owned by the object: Make sets it straight after g_object_new and Finalize deletes it, so it
    // lasts until the last reference is dropped, which may be after the window is gone.
    Node* pNode;
};
struct AccessibleClass {
    AtkObjectClass parent;
};

// AtkObject's class, saved by BaseClassInit so that Finalize can pass the object on to it; without
// that, what AtkObject itself holds would not be released.
GObjectClass* g_pBaseParent = nullptr;

// Valid only for objects made by AccessibleTree::Make; the cast is unchecked, and an interface
// pointer such as AtkText* works because GObject interfaces share the instance's address.
Node& NodeOf(gpointer pObject) {
    return *reinterpret_cast<Accessible*>(pObject)->pNode;
}

// The application object has no window either, so a null hWnd alone does not tell it from an
// object whose window was destroyed.
bool IsRoot(const Node& node) {
    return node.hWnd == nullptr && node.pObject == node.pTree->Root();
}

// Forget sets hWnd to null, and from then on this is true. Callers must test it before they touch
// node.hWnd.
bool IsGone(const Node& node) {
    return node.hWnd == nullptr && !IsRoot(node);
}

// A line's hWnd is its list's window, so nItem is the only thing that tells the two apart; other
// nodes are made with -1.
bool IsItem(const Node& node) {
    return node.nItem >= 0;
}

// The control that names another: the group box or static text just before it, as
// Windows' accessibility names an edit or list box by the label before it.
HWND LabelOf(HWND hWnd) {
    HWND hLabel = nullptr;
    for (const auto& child : hWnd->Parent()->Children()) {
        if (child.get() == hWnd) {
            return hLabel;
        }
        const WindowKind kind = child->Kind();
        // A control of another kind clears the label, so it reaches only the very next control: in
        // Static, Edit, Edit the first edit gets the Static and the second gets null.
        hLabel = kind == WindowKind::GroupBox || kind == WindowKind::Static ? child.get() : nullptr;
    }
    return nullptr;
}

// Works the name out afresh at each call, so a changed window text needs no update here. The
// string is kept in the node because ATK expects a pointer it does not free; it holds until the
// next call for the same object.
const char* NameOf(AtkObject* pObject) {
    Node& node = NodeOf(pObject);
    if (IsGone(node)) {
        return nullptr;
    }
    if (IsRoot(node)) {
        node.name = program_invocation_short_name;
    } else if (IsItem(node)) {
        // The list may already have fewer lines than the tree has objects, until ItemsChanged
        // rebuilds them; a line past the end then has an empty name.
        const auto& items = static_cast<ListBoxWindow*>(node.hWnd)->Items();
        node.name = node.nItem < static_cast<int>(items.size())
                        ? Cp1252ToUtf8(items[static_cast<size_t>(node.nItem)])
                        : std::string();
    } else if (node.hWnd->Kind() == WindowKind::Picture) {
        node.name = node.pTree->Host().ImageName(node.hWnd);
    } else if (node.hWnd->Kind() == WindowKind::Edit || node.hWnd->Kind() == WindowKind::ListBox) {
        // The window text of these two is content and not a name, so the label before them
        // supplies it, or an empty string if there is none.
        HWND hLabel = LabelOf(node.hWnd);
        node.name = hLabel != nullptr ? Cp1252ToUtf8(hLabel->Text()) : std::string();
    } else {
        node.name = Cp1252ToUtf8(node.hWnd->Text());
    }
    return node.name.c_str();
}

gint CountChildren(AtkObject* pObject) {
    return static_cast<gint>(NodeOf(pObject).children.size());
}

// The caller gets a reference of its own and must drop it; the one held through the children list
// stays with the tree.
AtkObject* RefChild(AtkObject* pObject, gint nIndex) {
    const auto& children = NodeOf(pObject).children;
    if (nIndex < 0 || nIndex >= static_cast<gint>(children.size())) {
        return nullptr;
    }
    return ATK_OBJECT(g_object_ref(children[static_cast<size_t>(nIndex)]));
}

// Gives -1 for the application, for a gone object, and for one already taken out of its parent's
// list, as a dialog is while DialogDestroyed tells of it.
gint IndexInParent(AtkObject* pObject) {
    AtkObject* pParent = atk_object_get_parent(pObject);
    if (pParent == nullptr || IsGone(NodeOf(pObject))) {
        return -1;
    }
    const auto& siblings = NodeOf(pParent).children;
    const auto it = std::find(siblings.begin(), siblings.end(), pObject);
    return it != siblings.end() ? static_cast<gint>(it - siblings.begin()) : -1;
}

// A new set at each call, worked out from the windows as they are now and not from the stored
// nStates; the caller owns it.
AtkStateSet* RefStates(AtkObject* pObject) {
    const Node& node = NodeOf(pObject);
    return node.pTree->StatesOf(node);
}

// The node goes first, while the instance that points to it still exists; the parent's finalize
// then releases AtkObject's own data.
void Finalize(GObject* pObject) {
    delete &NodeOf(pObject);
    g_pBaseParent->finalize(pObject);
}

// Runs once, for the abstract base type. GObject copies a parent's class structure into its
// subclasses, so the kinds registered without a class initialiser inherit these functions.
void BaseClassInit(gpointer pClass, gpointer) {
    g_pBaseParent = G_OBJECT_CLASS(g_type_class_peek_parent(pClass));
    G_OBJECT_CLASS(pClass)->finalize = Finalize;
    auto* pAtk = ATK_OBJECT_CLASS(pClass);
    pAtk->get_name = NameOf;
    pAtk->get_n_children = CountChildren;
    pAtk->ref_child = RefChild;
    pAtk->get_index_in_parent = IndexInParent;
    pAtk->ref_state_set = RefStates;
}

// --- Component: where an object is on the screen --------------------------------------

void ExtentsOf(AtkComponent* pComponent, gint* pX, gint* pY, gint* pW, gint* pH,
               AtkCoordType coords) {
    *pX = *pY = *pW = *pH = -1;
    const Node& node = NodeOf(pComponent);
    if (IsGone(node)) {
        return;
    }
    // For a list line this asks for the list's widget, since the line carries the list's window;
    // the line therefore reports the whole list's rectangle.
    Fl_Widget* pWidget = node.pTree->Host().WidgetOf(node.hWnd);
    if (pWidget == nullptr) {
        return;
    }
    Fl_Window* pWindow = pWidget->as_window() != nullptr ? pWidget->as_window() : pWidget->window();
    // FLTK gives a control's x and y relative to its window but a top-level window's relative to
    // the screen, so a dialog starts from 0. With the dialog at 200,100 and a button at 10,20, the
    // button is 10,20 in the window and 210,120 on the screen; the dialog is 0,0 and 200,100.
    const bool bDialog = pWidget == pWindow;
    *pX = bDialog ? 0 : pWidget->x();
    *pY = bDialog ? 0 : pWidget->y();
    *pW = pWidget->w();
    *pH = pWidget->h();
    if (coords == ATK_XY_SCREEN) {
        *pX += pWindow->x_root();
        *pY += pWindow->y_root();
    }
}

// The extents are enough: ATK's default position, size and hit test are derived from them.
void ComponentInit(gpointer pInterface, gpointer) {
    static_cast<AtkComponentIface*>(pInterface)->get_extents = ExtentsOf;
}

// --- Action: a push button's click -----------------------------------------------------

gint CountActions(AtkAction*) {
    return 1;
}

const gchar* ActionName(AtkAction*, gint nIndex) {
    return nIndex == 0 ? "click" : nullptr;
}

// The test for a gone window must stand before IsEnabled, which reads the window. TRUE says that
// the click was handed to the host, not what came of it.
gboolean DoAction(AtkAction* pAction, gint nIndex) {
    const Node& node = NodeOf(pAction);
    if (nIndex != 0 || IsGone(node) || !node.hWnd->IsEnabled()) {
        return FALSE;
    }
    node.pTree->Host().Click(node.hWnd);
    return TRUE;
}

void ActionInit(gpointer pInterface, gpointer) {
    auto* pAction = static_cast<AtkActionIface*>(pInterface);
    pAction->get_n_actions = CountActions;
    pAction->get_name = ActionName;
    pAction->do_action = DoAction;
}

// --- Image: the logo --------------------------------------------------------------------

const gchar* ImageDescription(AtkImage* pImage) {
    return NameOf(ATK_OBJECT(pImage));
}

// ExtentsOf writes through all four pointers, so the position that is not wanted still needs
// somewhere to go.
void ImageSize(AtkImage* pImage, gint* pW, gint* pH) {
    gint x = 0;
    gint y = 0;
    ExtentsOf(ATK_COMPONENT(pImage), &x, &y, pW, pH, ATK_XY_WINDOW);
}

void ImagePosition(AtkImage* pImage, gint* pX, gint* pY, AtkCoordType coords) {
    gint w = 0;
    gint h = 0;
    ExtentsOf(ATK_COMPONENT(pImage), pX, pY, &w, &h, coords);
}

void ImageInit(gpointer pInterface, gpointer) {
    auto* pImage = static_cast<AtkImageIface*>(pInterface);
    pImage->get_image_description = ImageDescription;
    pImage->get_image_size = ImageSize;
    pImage->get_image_position = ImagePosition;
}

// --- Text: the report -------------------------------------------------------------------

int Length(const Node& node) {
    return static_cast<int>(node.text.size());
}

// Offsets count code points and are brought into range instead of refused. A negative end means
// the end of the text; the start is clamped first, so an end before it gives an empty string: of
// 10 characters, 4 to 2 becomes 4 to 4. The caller frees the result with g_free.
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

// Zero stands for an offset outside the text, and that includes the offset just after the last
// character, where a caret may be.
gunichar CharacterAt(AtkText* pText, gint nOffset) {
    const Node& node = NodeOf(pText);
    return nOffset >= 0 && nOffset < Length(node) ? node.text[static_cast<size_t>(nOffset)] : 0;
}

// The caret last noted by SelectionChanged, which is also why it can be answered after the window
// is gone.
gint CaretOffset(AtkText* pText) {
    return NodeOf(pText).nCaret;
}

// The byte offset in the shown (UTF-8) text of a character offset.
int ShownByte(const Node& node, int nCharacter) {
    return ByteOffset(node.utf8, nCharacter);
}

// The character offset in the shown text of a byte offset in the control's own text.
int ShownCharacter(const Node& node, int nControlOffset) {
    return CharacterOffset(node.utf8, DisplayOffset(node.hWnd->Text(), nControlOffset));
}

// Goes from character to shown byte to control offset, the reverse of ShownCharacter. The stored
// nCaret is left alone here; it follows when SelectionChanged is called.
gboolean SetCaretOffset(AtkText* pText, gint nOffset) {
    const Node& node = NodeOf(pText);
    if (IsGone(node)) {
        return FALSE;
    }
    node.pTree->Host().SetCaret(node.hWnd,
                                ControlOffset(node.hWnd->Text(), ShownByte(node, nOffset)));
    return TRUE;
}

// Both ends of the span are reported along with the text, so that a reader can step on from them.
// The string belongs to the caller.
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
    // Word starts and word ends both give the same word unit, and sentence boundaries fall to the
    // line.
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
    // CountSelections also refuses a gone window, so the cast and the reads below are reached only
    // while the edit exists.
    if (nSelection != 0 || CountSelections(pText) == 0) {
        return nullptr;
    }
    const auto* hEdit = static_cast<const EditWindow*>(node.hWnd);
    *pStart = ShownCharacter(node, hEdit->SelectionStart());
    *pEnd = ShownCharacter(node, hEdit->SelectionEnd());
    return Characters(node, *pStart, *pEnd);
}

void CharacterExtents(AtkText* pText, gint nOffset, gint* pX, gint* pY, gint* pW, gint* pH,
                      AtkCoordType coords) {
    *pX = *pY = *pW = *pH = -1;
    const Node& node = NodeOf(pText);
    if (IsGone(node) || nOffset < 0 || nOffset >= Length(node)) {
        return;
    }
    // The cast relies on KindOf, which gives the text interface to Edit windows alone, and on the
    // host showing those in an Fl_Text_Display.
    auto* pView = static_cast<Fl_Text_Display*>(node.pTree->Host().WidgetOf(node.hWnd));
    int x = 0;
    int y = 0;
    if (pView == nullptr || pView->buffer() == nullptr ||
        pView->position_to_xy(ShownByte(node, nOffset), &x, &y) == 0) {
        return;  // not drawn, or scrolled out of view
    }
    // fl_width and fl_height measure in FLTK's current font, so the view's own font must be set
    // before they are called.
    fl_font(pView->textfont(), pView->textsize());
    const std::string character =
        EncodeUtf8(std::u32string_view(node.text).substr(static_cast<size_t>(nOffset), 1));
    *pX = x;
    *pY = y;
    *pW = character == "\n" ? 0 : static_cast<gint>(fl_width(character.c_str()));
    *pH = fl_height();
    if (coords == ATK_XY_SCREEN) {
        *pX += pView->window()->x_root();
        *pY += pView->window()->y_root();
    }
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

// --- Selection: the device list ---------------------------------------------------------

int SelectedLine(const Node& node) {
    // Serves the list and its lines alike, since both nodes carry the list's window. -1 means that
    // nothing is selected or the window is gone.
    return IsGone(node) ? -1 : static_cast<const ListBoxWindow*>(node.hWnd)->Selection();
}

gboolean AddSelection(AtkSelection* pSelection, gint nIndex) {
    const Node& node = NodeOf(pSelection);
    // Checked against the objects a client has been told of, since its index refers to those.
    if (IsGone(node) || nIndex < 0 || nIndex >= static_cast<gint>(node.children.size())) {
        return FALSE;
    }
    node.pTree->Host().SelectItem(node.hWnd, nIndex);
    return TRUE;
}

AtkObject* RefSelection(AtkSelection* pSelection, gint nSelection) {
    const Node& node = NodeOf(pSelection);
    const int nLine = SelectedLine(node);
    // The selection is read live while the children are those of the last rebuild, so the line can
    // lie beyond them until ItemsChanged has run.
    if (nSelection != 0 || nLine < 0 || nLine >= static_cast<int>(node.children.size())) {
        return nullptr;
    }
    return ATK_OBJECT(g_object_ref(node.children[static_cast<size_t>(nLine)]));
}

gint SelectionCount(AtkSelection* pSelection) {
    return SelectedLine(NodeOf(pSelection)) >= 0 ? 1 : 0;
}

gboolean IsChildSelected(AtkSelection* pSelection, gint nIndex) {
    // Without the second test, index -1 would count as selected when the list has no selection, as
    // SelectedLine gives -1 then.
    return SelectedLine(NodeOf(pSelection)) == nIndex && nIndex >= 0;
}

void SelectionInit(gpointer pInterface, gpointer) {
    auto* pSelection = static_cast<AtkSelectionIface*>(pInterface);
    pSelection->add_selection = AddSelection;
    pSelection->ref_selection = RefSelection;
    pSelection->get_selection_count = SelectionCount;
    pSelection->is_child_selected = IsChildSelected;
}

// --- The types --------------------------------------------------------------------------

struct Interface {
    GType type;
    GInterfaceInitFunc pfnInit;
};

GType BaseType() {
    static const GType type = g_type_register_static_simple(
        ATK_TYPE_OBJECT, "MorvaAccessible", sizeof(AccessibleClass), BaseClassInit,
        sizeof(Accessible), nullptr, G_TYPE_FLAG_ABSTRACT);
    return type;
}

// GObject takes a type name once per process, so each name must be registered once; the callers
// keep the result in a static.
GType RegisterKind(const char* pszName, std::initializer_list<Interface> interfaces) {
    const GType type =
        g_type_register_static_simple(BaseType(), pszName, sizeof(AccessibleClass), nullptr,
                                      sizeof(Accessible), nullptr, static_cast<GTypeFlags>(0));
    for (const Interface& interface : interfaces) {
        // A local is enough, because GObject copies the interface information.
        const GInterfaceInfo info = {interface.pfnInit, nullptr, nullptr};
        g_type_add_interface_static(type, interface.type, &info);
    }
    return type;
}

// What an object of ours is: its type, with the interfaces its kind answers, and its role.
struct ObjectKind {
    GType type;
    AtkRole role;
};

// hWnd: none for the application; bItem: a line of the list hWnd.
ObjectKind KindOf(HWND hWnd, bool bItem) {
    // These statics are set up together on the first call, which is the one that makes the
    // application object.
    static const ObjectKind application = {RegisterKind("MorvaApplication", {}),
                                           ATK_ROLE_APPLICATION};
    static const ObjectKind dialog = {DialogObjectType(), ATK_ROLE_DIALOG};
    static const ObjectKind label = {
        RegisterKind("MorvaLabel", {{ATK_TYPE_COMPONENT, ComponentInit}}), ATK_ROLE_LABEL};
    static const ObjectKind button = {
        RegisterKind("MorvaButton",
                     {{ATK_TYPE_COMPONENT, ComponentInit}, {ATK_TYPE_ACTION, ActionInit}}),
        ATK_ROLE_PUSH_BUTTON};
    static const ObjectKind image = {
        RegisterKind("MorvaImage",
                     {{ATK_TYPE_COMPONENT, ComponentInit}, {ATK_TYPE_IMAGE, ImageInit}}),
        ATK_ROLE_IMAGE};
    static const ObjectKind report = {
        RegisterKind("MorvaReport",
                     {{ATK_TYPE_COMPONENT, ComponentInit}, {ATK_TYPE_TEXT, TextInit}}),
        ATK_ROLE_TEXT};
    static const ObjectKind list = {
        RegisterKind("MorvaList",
                     {{ATK_TYPE_COMPONENT, ComponentInit}, {ATK_TYPE_SELECTION, SelectionInit}}),
        ATK_ROLE_LIST};
    static const ObjectKind item = {
        RegisterKind("MorvaListItem", {{ATK_TYPE_COMPONENT, ComponentInit}}), ATK_ROLE_LIST_ITEM};
    if (hWnd == nullptr) {
        return application;
    }
    // Must come before the switch: a line carries its list's window, whose kind would make it a
    // list.
    if (bItem) {
        return item;
    }
    switch (hWnd->Kind()) {
        case WindowKind::Dialog:
            return dialog;
        case WindowKind::Button:
            return button;
        case WindowKind::Picture:
            return image;
        case WindowKind::Edit:
            return report;
        case WindowKind::ListBox:
            return list;
        case WindowKind::Static:
        case WindowKind::GroupBox:
            break;
    }
    return label;
}

// Says a line to the user wherever the focus is. ATK has the announcement signal from
// 2.50 on; with an older ATK the bridge has no way to send it, and the inserted text
// (read in the report) is all there is.
void Announce(AtkObject* pObject, const std::string& text) {
    // Looked up once. ATK registers its signals when the AtkObject class is initialised, which has
    // happened by now because pObject exists; 0 means that this ATK has no such signal.
    static const guint nSignal = g_signal_lookup("announcement", ATK_TYPE_OBJECT);
    if (nSignal != 0) {
        g_signal_emit(pObject, nSignal, 0, text.c_str());
    }
}

// The states that are told when they change. (The default button's state is read, not
// told: AT-SPI has no event name for it.)
constexpr AtkStateType kToldStates[] = {
    ATK_STATE_ENABLED, ATK_STATE_SENSITIVE, ATK_STATE_VISIBLE, ATK_STATE_SHOWING,
    ATK_STATE_FOCUSED, ATK_STATE_SELECTED,  ATK_STATE_ACTIVE,
};

// Packs the told states into one number, one bit for each state's ATK value, so that Restate can
// compare old and new cheaply. It needs those values to stay below 64.
unsigned long long Bits(AtkStateSet* pStates) {
    unsigned long long nBits = 0;
    for (AtkStateType state : kToldStates) {
        if (atk_state_set_contains_state(pStates, state)) {
            nBits |= 1ULL << state;
        }
    }
    return nBits;
}

}  // namespace

// Inside AccessibleTree the member NodeOf(HWND) hides the free function of that name, so its
// methods get from object to node through this one.
Node* NodeOfObject(AtkObject* pObject) {
    return &NodeOf(pObject);
}

// AtkWindow is added without an initialiser because only its signals are used: "create",
// "destroy", "activate" and "deactivate" can be emitted only on a type that has the interface.
GType DialogObjectType() {
    static const GType type = RegisterKind(
        "MorvaDialog", {{ATK_TYPE_COMPONENT, ComponentInit}, {ATK_TYPE_WINDOW, nullptr}});
    return type;
}

// Builds the application object alone; the dialogs come through DialogShown. The focus is taken
// now so that the first states worked out already know it.
AccessibleTree::AccessibleTree(AccessibilityHost& host) : m_host(host) {
    m_pRoot = Make(nullptr, -1, nullptr);
    m_hFocus = host.Focus();
}

AccessibleTree::~AccessibleTree() {
    // DialogDestroyed takes the dialog out of the children, which is what ends the loop. The
    // newest goes first, and the one below it becomes active in turn.
    while (!NodeOfObject(m_pRoot)->children.empty()) {
        DialogDestroyed(NodeOfObject(NodeOfObject(m_pRoot)->children.back())->hWnd);
    }
    g_object_unref(m_pRoot);
}

// Returns an object whose single reference is the tree's, released by Forget or, for the root, by
// the destructor. The caller must put it among the parent's children; Make does so itself for
// controls and lines below it.
AtkObject* AccessibleTree::Make(HWND hWnd, int nItem, AtkObject* pParent) {
    const bool bItem = nItem >= 0;
    const ObjectKind objectKind = KindOf(hWnd, bItem);
    auto* pObject = ATK_OBJECT(g_object_new(objectKind.type, nullptr));
    auto* pNode = new Node;
    pNode->pTree = this;
    pNode->hWnd = hWnd;
    pNode->nItem = nItem;
    pNode->pObject = pObject;
    // Set before the role and parent, because ATK notifies listeners of both and they may ask the
    // object something, which reads the node.
    reinterpret_cast<Accessible*>(pObject)->pNode = pNode;
    atk_object_set_role(pObject, objectKind.role);
    if (pParent != nullptr) {
        atk_object_set_parent(pObject, pParent);
    }
    // Lines stay out of m_nodes: they carry the list's window and would replace the list's own
    // entry. The application has no window to be found by.
    if (hWnd == nullptr || bItem) {
        return pObject;
    }
    m_nodes[hWnd] = pNode;
    const WindowKind kind = hWnd->Kind();
    // The starting text is stored without being told, so the first TextChanged compares with what
    // was really there and announces only what is new.
    if (kind == WindowKind::Edit) {
        pNode->utf8 = DisplayText(hWnd->Text());
        pNode->text = DecodeUtf8(pNode->utf8);
    }
    if (kind == WindowKind::ListBox) {
        MakeItems(*pNode);
    }
    for (const auto& child : hWnd->Children()) {
        pNode->children.push_back(Make(child.get(), -1, pObject));
    }
    // A second pass, because both ends of a relation are looked up in m_nodes and must have been
    // made. The relation is set in both directions, since ATK does not add the opposite one.
    for (const auto& child : hWnd->Children()) {
        if (HWND hLabel = LabelOf(child.get());
            hLabel != nullptr &&
            (child->Kind() == WindowKind::Edit || child->Kind() == WindowKind::ListBox)) {
            atk_object_add_relationship(m_nodes[child.get()]->pObject, ATK_RELATION_LABELLED_BY,
                                        m_nodes[hLabel]->pObject);
            atk_object_add_relationship(m_nodes[hLabel]->pObject, ATK_RELATION_LABEL_FOR,
                                        m_nodes[child.get()]->pObject);
        }
    }
    return pObject;
}

// An object's place among the children is its line number, which AddSelection and RefSelection
// rely on, so the children must be empty on entry.
void AccessibleTree::MakeItems(Node& list) {
    const auto& items = static_cast<const ListBoxWindow*>(list.hWnd)->Items();
    for (size_t i = 0; i < items.size(); ++i) {
        list.children.push_back(Make(list.hWnd, static_cast<int>(i), list.pObject));
    }
}

// Cuts an object and those below it off from their windows and drops the tree's references.
// Children hold a reference to their parent in ATK, so letting go of them is also what allows the
// parent to be freed.
void AccessibleTree::Forget(AtkObject* pObject) {
    Node& node = *NodeOfObject(pObject);
    for (AtkObject* pChild : node.children) {
        Forget(pChild);
    }
    node.children.clear();
    // A line shares its list's window, so erasing by it would lose the list itself, which lives on
    // when ItemsChanged replaces its lines.
    if (!IsItem(node)) {
        m_nodes.erase(node.hWnd);
    }
    // After the erase, which needs the handle, and before the notice, so that a listener who asks
    // for the states already gets DEFUNCT.
    node.hWnd = nullptr;
    atk_object_notify_state_change(pObject, ATK_STATE_DEFUNCT, TRUE);
    // The object and its node may be freed here, so neither may be used afterwards.
    g_object_unref(pObject);
}

// Null for a window the tree does not know and for a null handle, as null is not entered in the
// map; the change methods use this to ignore such calls.
Node* AccessibleTree::NodeOf(HWND hWnd) const {
    const auto it = m_nodes.find(hWnd);
    return it != m_nodes.end() ? it->second : nullptr;
}

// The dialog shown last is the active one, as DialogShown appends to the children. With none open
// it is null.
HWND AccessibleTree::ActiveDialog() const {
    const auto& dialogs = NodeOfObject(m_pRoot)->children;
    return dialogs.empty() ? nullptr : NodeOfObject(dialogs.back())->hWnd;
}

AtkStateSet* AccessibleTree::StatesOf(const Node& node) const {
    AtkStateSet* pStates = atk_state_set_new();
    if (IsGone(node)) {
        atk_state_set_add_state(pStates, ATK_STATE_DEFUNCT);
        return pStates;
    }
    if (IsRoot(node)) {
        return pStates;
    }
    HWND hWnd = node.hWnd;
    const WindowKind kind = IsItem(node) ? WindowKind::Static : hWnd->Kind();
    // A control's parent is taken to be its dialog, which holds only while controls sit directly
    // in a dialog.
    HWND hDialog = kind == WindowKind::Dialog ? hWnd : hWnd->Parent();
    const bool bActive = hDialog == ActiveDialog();
    if (hWnd->IsVisible() && hDialog->IsVisible()) {
        atk_state_set_add_state(pStates, ATK_STATE_VISIBLE);
        atk_state_set_add_state(pStates, ATK_STATE_SHOWING);
    }
    if (hWnd->IsEnabled()) {
        atk_state_set_add_state(pStates, ATK_STATE_ENABLED);
        atk_state_set_add_state(pStates, ATK_STATE_SENSITIVE);
    }
    if (IsItem(node)) {
        atk_state_set_add_state(pStates, ATK_STATE_SELECTABLE);
        atk_state_set_add_state(pStates, ATK_STATE_FOCUSABLE);
        if (SelectedLine(node) == node.nItem) {
            atk_state_set_add_state(pStates, ATK_STATE_SELECTED);
            if (bActive && hWnd == m_hFocus) {
                atk_state_set_add_state(pStates, ATK_STATE_FOCUSED);
            }
        }
        return pStates;
    }
    if ((hWnd->Style() & WS_TABSTOP) != 0) {
        atk_state_set_add_state(pStates, ATK_STATE_FOCUSABLE);
        if (bActive && hWnd == m_hFocus) {
            atk_state_set_add_state(pStates, ATK_STATE_FOCUSED);
        }
    }
    switch (kind) {
        case WindowKind::Dialog:
            if (bActive) {
                atk_state_set_add_state(pStates, ATK_STATE_ACTIVE);
            }
            // An owned dialog counts as modal.
            if (hWnd->OwnerWindow() != nullptr) {
                atk_state_set_add_state(pStates, ATK_STATE_MODAL);
            }
            break;
        case WindowKind::Button:
            if (hWnd->IsDefaultButton()) {
                atk_state_set_add_state(pStates, ATK_STATE_DEFAULT);
            }
            break;
        case WindowKind::Edit:
            atk_state_set_add_state(pStates, ATK_STATE_MULTI_LINE);
            atk_state_set_add_state(pStates, ATK_STATE_READ_ONLY);
            atk_state_set_add_state(pStates, ATK_STATE_SELECTABLE_TEXT);
            break;
        default:
            break;
    }
    return pStates;
}

// Tells only the differences from the last time: if the stored bits have FOCUSED and the new ones
// do not, a single change to FALSE goes out and the rest stays quiet.
void AccessibleTree::Restate(Node& node) {
    AtkStateSet* pStates = StatesOf(node);
    const unsigned long long nBits = Bits(pStates);
    g_object_unref(pStates);
    for (AtkStateType state : kToldStates) {
        const unsigned long long nBit = 1ULL << state;
        if ((nBits & nBit) != (node.nStates & nBit)) {
            atk_object_notify_state_change(node.pObject, state, (nBits & nBit) != 0);
        }
    }
    node.nStates = nBits;
}

// Called after the root's children change. The old dialog is told before the new one, and each is
// restated after its signal so that ACTIVE follows; m_hActive may be null on either side.
void AccessibleTree::RestateDialogs() {
    HWND hActive = ActiveDialog();
    if (hActive == m_hActive) {
        return;
    }
    if (Node* pOld = NodeOf(m_hActive)) {
        g_signal_emit_by_name(pOld->pObject, "deactivate");
        Restate(*pOld);
    }
    m_hActive = hActive;
    if (Node* pNew = NodeOf(hActive)) {
        g_signal_emit_by_name(pNew->pObject, "activate");
        Restate(*pNew);
    }
}

void AccessibleTree::DialogShown(HWND hDialog) {
    if (NodeOf(hDialog) != nullptr) {
        return;
    }
    Node& root = *NodeOfObject(m_pRoot);
    AtkObject* pDialog = Make(hDialog, -1, m_pRoot);
    // Added before the signals, so that the index is right and ActiveDialog already gives this
    // dialog: with one dialog open, the second is told at index 1.
    root.children.push_back(pDialog);
    g_signal_emit_by_name(m_pRoot, "children-changed::add",
                          static_cast<guint>(root.children.size() - 1), pDialog);
    // The states as they are now are the ones the screen reader reads first.
    for (auto& [hWnd, pNode] : m_nodes) {
        // Zero marks a node not yet filled in. Storing its states silently keeps the later Restate
        // calls from telling them as changes.
        if (pNode->nStates == 0) {
            AtkStateSet* pStates = StatesOf(*pNode);
            pNode->nStates = Bits(pStates);
            g_object_unref(pStates);
        }
    }
    g_signal_emit_by_name(pDialog, "create");
    RestateDialogs();
    FocusMoved(m_host.Focus());
}

void AccessibleTree::DialogDestroyed(HWND hDialog) {
    Node* pDialog = NodeOf(hDialog);
    if (pDialog == nullptr) {
        return;
    }
    Node& root = *NodeOfObject(m_pRoot);
    const auto it = std::find(root.children.begin(), root.children.end(), pDialog->pObject);
    const auto nIndex = static_cast<guint>(it - root.children.begin());
    AtkObject* pObject = pDialog->pObject;
    // The index and the object are taken first, since the erase makes the iterator invalid.
    root.children.erase(it);
    if (m_hActive == hDialog) {
        g_signal_emit_by_name(pObject, "deactivate");
        m_hActive = nullptr;
    }
    g_signal_emit_by_name(pObject, "destroy");
    g_signal_emit_by_name(m_pRoot, "children-changed::remove", nIndex, pObject);
    // Parent is called only on a window the tree still knows, as m_hFocus could otherwise be a
    // handle whose window no longer exists. This has to come before Forget, which removes those
    // entries.
    if (NodeOf(m_hFocus) != nullptr && (m_hFocus == hDialog || m_hFocus->Parent() == hDialog)) {
        m_hFocus = nullptr;
    }
    // Comes after the signals that carry the object, because it may be freed here; RestateDialogs
    // then activates the dialog now on top.
    Forget(pObject);
    RestateDialogs();
}

void AccessibleTree::FocusMoved(HWND hWnd) {
    Node* pOld = NodeOf(m_hFocus);
    Node* pNew = NodeOf(hWnd);
    // StatesOf compares with m_hFocus, so it must change before the restating below, or the old
    // window would still count as focused.
    m_hFocus = hWnd;
    if (pOld != nullptr) {
        Restate(*pOld);
        // In a list the selected line had FOCUSED too and has to lose it along with the list.
        for (AtkObject* pItem : pOld->children) {
            Restate(*NodeOfObject(pItem));
        }
    }
    if (pNew == nullptr) {
        return;
    }
    Restate(*pNew);
    // The focus tracker call is deprecated in ATK, but functions registered as focus trackers are
    // run by it and not by the state change; the macros silence the warning for this one call.
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    atk_focus_tracker_notify(pNew->pObject);
    G_GNUC_END_IGNORE_DEPRECATIONS
}

void AccessibleTree::StateChanged(HWND hWnd) {
    if (Node* pNode = NodeOf(hWnd)) {
        Restate(*pNode);
    }
}

void AccessibleTree::TextChanged(HWND hWnd) {
    Node* pNode = NodeOf(hWnd);
    if (pNode == nullptr) {
        return;
    }
    if (hWnd->Kind() != WindowKind::Edit) {
        // No new name is stored, as NameOf reads the window when a listener asks.
        g_object_notify(G_OBJECT(pNode->pObject), "accessible-name");
        return;
    }
    std::string utf8 = DisplayText(hWnd->Text());
    std::u32string text = DecodeUtf8(utf8);
    const TextChange change = ChangeBetween(pNode->text, text);
    // Both pieces are copied before the stored text is replaced: the removed one exists only in
    // the old text.
    const std::u32string removed = pNode->text.substr(static_cast<size_t>(change.nPosition),
                                                      static_cast<size_t>(change.nRemoved));
    const std::u32string inserted =
        text.substr(static_cast<size_t>(change.nPosition), static_cast<size_t>(change.nInserted));
    // Stored before the signals, so that a listener reading the text during one of them gets the
    // new text and matching offsets.
    pNode->utf8 = std::move(utf8);
    pNode->text = std::move(text);
    if (change.nRemoved > 0) {
        g_signal_emit_by_name(pNode->pObject, "text-remove::system", change.nPosition,
                              change.nRemoved, EncodeUtf8(removed).c_str());
    }
    if (change.nInserted > 0) {
        g_signal_emit_by_name(pNode->pObject, "text-insert::system", change.nPosition,
                              change.nInserted, EncodeUtf8(inserted).c_str());
        // Tells LinesToAnnounce whether the insertion starts a line. Inserted at 5 it does if the
        // character at 4 is a newline; position 0 needs no look back.
        const bool bAtLineStart = change.nPosition == 0 ||
                                  pNode->text[static_cast<size_t>(change.nPosition - 1)] == U'\n';
        for (const std::u32string& line : LinesToAnnounce(inserted, bAtLineStart)) {
            Announce(pNode->pObject, EncodeUtf8(line));
        }
    }
    // Last, because the caret is converted with the stored text, which must be the new one by now.
    SelectionChanged(hWnd);
}

void AccessibleTree::SelectionChanged(HWND hWnd) {
    Node* pNode = NodeOf(hWnd);
    if (pNode == nullptr) {
        return;
    }
    if (hWnd->Kind() == WindowKind::ListBox) {
        g_signal_emit_by_name(pNode->pObject, "selection-changed");
        // Restating every line clears SELECTED on the old one and sets it on the new one, without
        // having to remember which was selected.
        for (AtkObject* pItem : pNode->children) {
            Restate(*NodeOfObject(pItem));
        }
        const int nLine = SelectedLine(*pNode);
        if (nLine >= 0 && nLine < static_cast<int>(pNode->children.size())) {
            g_signal_emit_by_name(pNode->pObject, "active-descendant-changed",
                                  pNode->children[static_cast<size_t>(nLine)]);
        }
        return;
    }
    if (hWnd->Kind() != WindowKind::Edit) {
        return;
    }
    const auto* hEdit = static_cast<const EditWindow*>(hWnd);
    // The end of the selection is taken as the caret.
    const int nCaret = ShownCharacter(*pNode, hEdit->SelectionEnd());
    const bool bSelected = hEdit->SelectionStart() != hEdit->SelectionEnd();
    // Told while there is a selection, as its ends may have moved although the flag stays true,
    // and once more when it disappears. A plain caret move, false before and after, is not told as
    // a selection change.
    if (bSelected || bSelected != pNode->bSelected) {
        pNode->bSelected = bSelected;
        g_signal_emit_by_name(pNode->pObject, "text-selection-changed");
    }
    if (nCaret != pNode->nCaret) {
        pNode->nCaret = nCaret;
        g_signal_emit_by_name(pNode->pObject, "text-caret-moved", nCaret);
    }
}

void AccessibleTree::ItemsChanged(HWND hWnd) {
    Node* pNode = NodeOf(hWnd);
    if (pNode == nullptr || hWnd->Kind() != WindowKind::ListBox) {
        return;
    }
    // The children are emptied before anything is told, so a listener asking the list meanwhile
    // finds no lines that are about to go.
    std::vector<AtkObject*> old = std::move(pNode->children);
    pNode->children.clear();
    // From the last line to the first, so that each index is still right when it is told: three
    // lines go as 2, 1, 0.
    for (size_t i = old.size(); i-- > 0;) {
        g_signal_emit_by_name(pNode->pObject, "children-changed::remove", static_cast<guint>(i),
                              old[i]);
        // After the signal, which still needs the object.
        Forget(old[i]);
    }
    // The new lines are all in place before the first of them is told, so a listener can already
    // fetch any of them by index.
    MakeItems(*pNode);
    for (size_t i = 0; i < pNode->children.size(); ++i) {
        g_signal_emit_by_name(pNode->pObject, "children-changed::add", static_cast<guint>(i),
                              pNode->children[i]);
    }
}

}  // namespace platform::access
