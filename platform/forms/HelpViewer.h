// The help viewer: one window (contents, index with partial-keyword search, topic pane) on a help
// file of ours (HelpFile.h). The application sends it the classic help commands.
#pragma once

#include <string>
#include <vector>

#include "Forms.h"  // HELP_CONTEXT, HELP_QUIT, HELP_FINDER, HELP_PARTIALKEY

static_assert(HELP_CONTEXT == 1 && HELP_QUIT == 2 && HELP_FINDER == 11 && HELP_PARTIALKEY == 261);

// HELP_CONTEXT: the topic with context number data. HELP_FINDER: the window on its Contents tab.
// HELP_PARTIALKEY: the window on its Index tab with an empty search box (data is not read).
// HELP_QUIT: closes the window. A missing or damaged file or an unknown context is reported in a
// message box and nothing else happens; the result is false then, and for an unknown command.
bool HelpCommand(const std::string& helpFile, int command, int data);
bool HelpContext(const std::string& helpFile, int context);
// Frees the help window; the program calls it before the Qt application goes.
void DoneHelp();

enum class THelpTab { None, Contents, Index };

// What the help window shows, for tests.
struct THelpViewerState {
    bool Exists = false;
    bool Visible = false;
    std::string File;         // the help file it shows
    std::string WindowTitle;
    THelpTab Tab = THelpTab::None;
    std::string TopicId;      // the topic on view ("" for none)
    std::string TopicTitle;
    int TopicContext = 0;
    std::vector<std::string> ContentsLines;  // the tree in order, two blanks of indent per level
    std::string SearchText;
    std::vector<std::string> IndexEntries;   // the index lines the search leaves in the list
    std::string SelectedIndexEntry;
    std::vector<std::string> Links;          // the topic ids the page on view links to, in order
    bool CanGoBack = false;
};
THelpViewerState HelpViewerState();

// Drive the window as a user would (each returns false when the window cannot do it).
namespace HelpViewerInput {
bool TypeSearch(const std::string& text);    // replaces the search box's text
bool DisplayIndexEntry();                   // Enter in the search box: the selected entry's topic
bool ClickLink(const std::string& topicId);  // clicks the first link to that topic on the page
bool ClickContents(const std::string& line); // activates the contents line with this text (no indent)
bool Back();
}  // namespace HelpViewerInput
