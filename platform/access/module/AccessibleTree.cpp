/*
 * Mirrors the host's dialogs and controls as ATK objects and signals what changes. DialogShown has
 * Make build an object and a node for the dialog and all below it, and m_nodes then leads from a
 * window handle to its node; before that, notices about a window's text, state, items or selection
 * do nothing. StatesOf works states out from the host, m_hFocus and the order of the root's
 * children, and Restate compares them with the bits last told, so those inputs have to change
 * before Restate runs.
 */
#include "platform/access/module/AccessibleTree.h"

#include <algorithm>
#include <utility>

#include "platform/access/module/Interfaces.h"
#include "platform/access/module/ObjectKinds.h"
#include "platform/access/module/TextUnits.h"
#include "platform/text/DisplayText.h"

namespace platform::access {
namespace {

// Says a line to the user wherever the focus is. ATK has the announcement signal from
// 2.50 on; with an older ATK the bridge has no way to send it, and the inserted text
// (read in the report) is all there is.
void Announce(AtkObject* pObject, const std::string& text) {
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

// One bit per told state, at the position of its AtkStateType value. Other states are dropped, so
// a change in them does not lead Restate to signal.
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

AccessibleTree::AccessibleTree(AccessibilityHost& host) : m_host(host) {
    m_pRoot = Make(nullptr, -1, nullptr);
    m_hFocus = host.Focus();
}

AccessibleTree::~AccessibleTree() {
    while (!NodeOf(m_pRoot).children.empty()) {
        DialogDestroyed(NodeOf(NodeOf(m_pRoot).children.back()).hWnd);
    }
    g_object_unref(m_pRoot);
}

// Builds the object for a window and, by calling itself, for the windows below it. The returned
// reference is the tree's own, dropped later by Forget or, for the root, by the destructor. An
// nItem of 0 or more makes a line of the list hWnd.
AtkObject* AccessibleTree::Make(HWND hWnd, int nItem, AtkObject* pParent) {
    const bool bItem = nItem >= 0;
    auto* pNode = new Node;
    pNode->pTree = this;
    pNode->hWnd = hWnd;
    pNode->nItem = nItem;
    AtkObject* pObject = MakeObject(KindOf(m_host, hWnd, bItem), pNode);
    if (pParent != nullptr) {
        atk_object_set_parent(pObject, pParent);
    }
    // A line shares its list's handle, so entering it in m_nodes would replace the list's own
    // node.
    if (hWnd == nullptr || bItem) {
        return pObject;
    }
    m_nodes[hWnd] = pNode;
    const WindowKind kind = m_host.KindOf(hWnd);
    if (kind == WindowKind::Edit) {
        // Kept without a signal, as the base TextChanged compares the next text with.
        pNode->utf8 = DisplayText(m_host.TextOf(hWnd));
        pNode->text = DecodeUtf8(pNode->utf8);
    }
    if (kind == WindowKind::ListBox) {
        MakeItems(*pNode);
    }
    const std::vector<HWND> children = m_host.ChildrenOf(hWnd);
    for (HWND hChild : children) {
        pNode->children.push_back(Make(hChild, -1, pObject));
    }
    // A second pass, because a relation needs both objects: m_nodes[...] for a window not yet made
    // would insert a null node.
    for (HWND hChild : children) {
        const WindowKind childKind = m_host.KindOf(hChild);
        if (HWND hLabel = LabelOf(m_host, hChild);
            hLabel != nullptr &&
            (childKind == WindowKind::Edit || childKind == WindowKind::ListBox)) {
            atk_object_add_relationship(m_nodes[hChild]->pObject, ATK_RELATION_LABELLED_BY,
                                        m_nodes[hLabel]->pObject);
            atk_object_add_relationship(m_nodes[hLabel]->pObject, ATK_RELATION_LABEL_FOR,
                                        m_nodes[hChild]->pObject);
        }
    }
    return pObject;
}

void AccessibleTree::MakeItems(Node& list) {
    const size_t nItems = m_host.ItemsOf(list.hWnd).size();
    for (size_t i = 0; i < nItems; ++i) {
        list.children.push_back(Make(list.hWnd, static_cast<int>(i), list.pObject));
    }
}

// Cuts an object off from its window, children first. A client may still hold a reference, so the
// object can outlive this call; it then answers as defunct, with no children.
void AccessibleTree::Forget(AtkObject* pObject) {
    Node& node = NodeOf(pObject);
    for (AtkObject* pChild : node.children) {
        Forget(pChild);
    }
    node.children.clear();
    if (!IsItem(node)) {
        m_nodes.erase(node.hWnd);
    }
    // Cleared before the signal, so that a listener asking for the states already gets DEFUNCT.
    // The unref comes last, since it may delete the node.
    node.hWnd = nullptr;
    atk_object_notify_state_change(pObject, ATK_STATE_DEFUNCT, TRUE);
    g_object_unref(pObject);
}

Node* AccessibleTree::WindowNode(HWND hWnd) const {
    const auto it = m_nodes.find(hWnd);
    return it != m_nodes.end() ? it->second : nullptr;
}

HWND AccessibleTree::ActiveDialog() const {
    const auto& dialogs = NodeOf(m_pRoot).children;
    return dialogs.empty() ? nullptr : NodeOf(dialogs.back()).hWnd;
}

// The caller owns the returned set and has to unref it. A gone node has just DEFUNCT and the root
// has no states; both return before the host is asked, as neither has a window.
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
    const WindowKind kind = IsItem(node) ? WindowKind::Static : m_host.KindOf(hWnd);
    HWND hDialog = kind == WindowKind::Dialog ? hWnd : m_host.ParentOf(hWnd);
    const bool bActive = hDialog == ActiveDialog();
    if (m_host.IsVisible(hWnd) && m_host.IsVisible(hDialog)) {
        atk_state_set_add_state(pStates, ATK_STATE_VISIBLE);
        atk_state_set_add_state(pStates, ATK_STATE_SHOWING);
    }
    if (TakesInput(node)) {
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
    if (m_host.IsTabStop(hWnd)) {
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
            if (m_host.HasOwner(hWnd)) {
                atk_state_set_add_state(pStates, ATK_STATE_MODAL);
            }
            break;
        case WindowKind::Button:
            if (m_host.IsDefaultButton(hWnd)) {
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

// Signals each told state whose bit differs from node.nStates, then stores the new bits. When a
// button is disabled, ENABLED and SENSITIVE are each told as FALSE, and a second call without
// further change tells nothing.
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

// With A open and B shown over it, A is deactivated and B activated. When B goes, DialogDestroyed
// has already sent its deactivate and cleared m_hActive, so just A's activate follows.
void AccessibleTree::RestateDialogs() {
    HWND hActive = ActiveDialog();
    if (hActive == m_hActive) {
        return;
    }
    if (Node* pOld = WindowNode(m_hActive)) {
        g_signal_emit_by_name(pOld->pObject, "deactivate");
        Restate(*pOld);
    }
    m_hActive = hActive;
    if (Node* pNew = WindowNode(hActive)) {
        g_signal_emit_by_name(pNew->pObject, "activate");
        Restate(*pNew);
    }
}

void AccessibleTree::DialogShown(HWND hDialog) {
    if (WindowNode(hDialog) != nullptr) {
        return;
    }
    Node& root = NodeOf(m_pRoot);
    AtkObject* pDialog = Make(hDialog, -1, m_pRoot);
    // Added before states are worked out: ActiveDialog takes the root's last child, so the new
    // dialog counts as active from here on.
    root.children.push_back(pDialog);
    g_signal_emit_by_name(m_pRoot, "children-changed::add",
                          static_cast<guint>(root.children.size() - 1), pDialog);
    // The states as they are now are the ones the screen reader reads first.
    for (auto& [hWnd, pNode] : m_nodes) {
        // Nodes without bits get their starting states silently. This comes before FocusMoved, so
        // that a control gaining the focus there is told as a change.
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

// The signals go out before Forget, which may delete the object they name. hDialog has to be a
// dialog's handle, not a control's, because the erase relies on finding it among the root's
// children.
void AccessibleTree::DialogDestroyed(HWND hDialog) {
    Node* pDialog = WindowNode(hDialog);
    if (pDialog == nullptr) {
        return;
    }
    Node& root = NodeOf(m_pRoot);
    const auto it = std::find(root.children.begin(), root.children.end(), pDialog->pObject);
    const auto nIndex = static_cast<guint>(it - root.children.begin());
    AtkObject* pObject = pDialog->pObject;
    root.children.erase(it);
    if (m_hActive == hDialog) {
        g_signal_emit_by_name(pObject, "deactivate");
        m_hActive = nullptr;
    }
    g_signal_emit_by_name(pObject, "destroy");
    g_signal_emit_by_name(m_pRoot, "children-changed::remove", nIndex, pObject);
    // A focus inside this dialog is dropped, so that m_hFocus does not keep the handle of a window
    // that is going.
    if (WindowNode(m_hFocus) != nullptr &&
        (m_hFocus == hDialog || m_host.ParentOf(m_hFocus) == hDialog)) {
        m_hFocus = nullptr;
    }
    Forget(pObject);
    RestateDialogs();
}

// m_hFocus moves before any Restate, since StatesOf reads it; the old control's loss is told
// before the new one's gain. A window outside the tree is still remembered, but then just the loss
// is told.
void AccessibleTree::FocusMoved(HWND hWnd) {
    Node* pOld = WindowNode(m_hFocus);
    Node* pNew = WindowNode(hWnd);
    m_hFocus = hWnd;
    if (pOld != nullptr) {
        Restate(*pOld);
        for (AtkObject* pItem : pOld->children) {
            Restate(NodeOf(pItem));
        }
    }
    if (pNew == nullptr) {
        return;
    }
    Restate(*pNew);
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    atk_focus_tracker_notify(pNew->pObject);
    G_GNUC_END_IGNORE_DEPRECATIONS
}

void AccessibleTree::StateChanged(HWND hWnd) {
    Node* pNode = WindowNode(hWnd);
    if (pNode == nullptr) {
        return;
    }
    Restate(*pNode);
    // A dialog's enablement is its controls' too (TakesInput), and a list's its lines'.
    for (AtkObject* pChild : pNode->children) {
        Node& child = NodeOf(pChild);
        Restate(child);
        for (AtkObject* pItem : child.children) {
            Restate(NodeOf(pItem));
        }
    }
}

void AccessibleTree::TextChanged(HWND hWnd) {
    Node* pNode = WindowNode(hWnd);
    if (pNode == nullptr) {
        return;
    }
    if (m_host.KindOf(hWnd) != WindowKind::Edit) {
        g_object_notify(G_OBJECT(pNode->pObject), "accessible-name");
        return;
    }
    std::string utf8 = DisplayText(m_host.TextOf(hWnd));
    std::u32string text = DecodeUtf8(utf8);
    // Offsets count characters, not bytes. If "one\n" becomes "one\ntwo\n" with nPosition 4,
    // nRemoved 0 and nInserted 4, removed is empty and inserted is "two\n"; character 3 is a
    // newline, so bAtLineStart is true.
    const TextChange change = ChangeBetween(pNode->text, text);
    const std::u32string removed = pNode->text.substr(static_cast<size_t>(change.nPosition),
                                                      static_cast<size_t>(change.nRemoved));
    const std::u32string inserted =
        text.substr(static_cast<size_t>(change.nPosition), static_cast<size_t>(change.nInserted));
    // Stored before the signals, so that a listener reading the text gets the new content. The
    // removed part had to be copied first.
    pNode->utf8 = std::move(utf8);
    pNode->text = std::move(text);
    if (change.nRemoved > 0) {
        g_signal_emit_by_name(pNode->pObject, "text-remove::system", change.nPosition,
                              change.nRemoved, EncodeUtf8(removed).c_str());
    }
    if (change.nInserted > 0) {
        g_signal_emit_by_name(pNode->pObject, "text-insert::system", change.nPosition,
                              change.nInserted, EncodeUtf8(inserted).c_str());
        const bool bAtLineStart = change.nPosition == 0 ||
                                  pNode->text[static_cast<size_t>(change.nPosition - 1)] == U'\n';
        for (const std::u32string& line : LinesToAnnounce(inserted, bAtLineStart)) {
            Announce(pNode->pObject, EncodeUtf8(line));
        }
    }
    SelectionChanged(hWnd);
}

void AccessibleTree::SelectionChanged(HWND hWnd) {
    Node* pNode = WindowNode(hWnd);
    if (pNode == nullptr) {
        return;
    }
    if (m_host.KindOf(hWnd) == WindowKind::ListBox) {
        g_signal_emit_by_name(pNode->pObject, "selection-changed");
        for (AtkObject* pItem : pNode->children) {
            Restate(NodeOf(pItem));
        }
        const int nLine = SelectedLine(*pNode);
        if (nLine >= 0 && nLine < static_cast<int>(pNode->children.size())) {
            g_signal_emit_by_name(pNode->pObject, "active-descendant-changed",
                                  pNode->children[static_cast<size_t>(nLine)]);
        }
        return;
    }
    if (m_host.KindOf(hWnd) != WindowKind::Edit) {
        return;
    }
    int nStart = 0;
    int nEnd = 0;
    m_host.SelectionOf(hWnd, nStart, nEnd);
    // The selection's end counts as the caret. The host's offsets are into the control's own text,
    // so ShownCharacter converts them to the shown text.
    const int nCaret = ShownCharacter(*pNode, nEnd);
    const bool bSelected = nStart != nEnd;
    // Told while something is selected, as the range may have moved, and once more when the
    // selection goes: from 0-3 to 3-3 it is told, from 3-3 to 4-4 it is not.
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
    Node* pNode = WindowNode(hWnd);
    if (pNode == nullptr || m_host.KindOf(hWnd) != WindowKind::ListBox) {
        return;
    }
    // Moved out first, so the list has no children while the removals are told. They go from the
    // last down, 2, 1, 0 for three lines, which keeps each index right for a client that removes
    // as it goes.
    std::vector<AtkObject*> old = std::move(pNode->children);
    pNode->children.clear();
    for (size_t i = old.size(); i-- > 0;) {
        g_signal_emit_by_name(pNode->pObject, "children-changed::remove", static_cast<guint>(i),
                              old[i]);
        Forget(old[i]);
    }
    MakeItems(*pNode);
    for (size_t i = 0; i < pNode->children.size(); ++i) {
        g_signal_emit_by_name(pNode->pObject, "children-changed::add", static_cast<guint>(i),
                              pNode->children[i]);
    }
}

}  // namespace platform::access
