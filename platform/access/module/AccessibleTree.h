// The dialogs as a tree of ATK objects: the application at the root, each dialog on
// screen below it, each dialog's controls below that, the device list's lines below the
// list. The objects (ObjectKinds.h, with their interfaces in Interfaces.h) read the
// windows' state when asked; the tree is told of changes and turns them into ATK's
// signals, which the bridge sends to the bus.
#pragma once

// The stand-in's Windows types first: GLib defines TRUE and FALSE as macros.
#include "platform/system/WinTypes.h"

#include <atk/atk.h>

#include <map>
#include <string>
#include <vector>

#include "platform/access/Accessibility.h"

namespace platform::access {

class AccessibleTree;

// What one object stands for. A node whose window went is defunct.
struct Node {
    AccessibleTree* pTree = nullptr;
    HWND hWnd = nullptr;  // for a list's line: the list
    int nItem = -1;       // a list's line: its index
    AtkObject* pObject = nullptr;
    std::vector<AtkObject*> children;
    std::string name;                // the last name handed out, kept alive for ATK
    std::string utf8;                // a text's content as shown (the report)
    std::u32string text;             // the same in characters
    int nCaret = 0;                  // characters
    bool bSelected = false;          // the report: some text selected
    unsigned long long nStates = 0;  // the states last told, as bits of AtkStateType
};

class AccessibleTree {
public:
    explicit AccessibleTree(AccessibilityHost& host);
    ~AccessibleTree();
    AccessibleTree(const AccessibleTree&) = delete;
    AccessibleTree& operator=(const AccessibleTree&) = delete;

    AtkObject* Root() const { return m_pRoot; }
    AccessibilityHost& Host() const { return m_host; }

    void DialogShown(HWND hDialog);
    void DialogDestroyed(HWND hDialog);
    void FocusMoved(HWND hWnd);
    void StateChanged(HWND hWnd);
    void TextChanged(HWND hWnd);
    void SelectionChanged(HWND hWnd);
    void ItemsChanged(HWND hWnd);

    // The dialog that takes input: the newest (a modal dialog sits on its owner).
    HWND ActiveDialog() const;
    // The states an object has now.
    AtkStateSet* StatesOf(const Node& node) const;

private:
    AtkObject* Make(HWND hWnd, int nItem, AtkObject* pParent);
    void MakeItems(Node& list);
    void Forget(AtkObject* pObject);
    Node* WindowNode(HWND hWnd) const;
    // Tells the states that changed since last told.
    void Restate(Node& node);
    void RestateDialogs();

    AccessibilityHost& m_host;
    AtkObject* m_pRoot;
    std::map<HWND, Node*> m_nodes;
    HWND m_hFocus = nullptr;
    HWND m_hActive = nullptr;
};

}  // namespace platform::access
