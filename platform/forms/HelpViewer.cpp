/*
 * Shows a help file in one reusable Qt window and carries out the help commands on it. A command
 * first reads and checks the file into local variables; only then is the window created or given
 * the new model. Contents lines, index entries, page links and history all name a topic by its
 * position in File.Topics, so SetFile renews them together when the file changes. Moves from any
 * of them end in ShowTopic, which renders the page, records where the reader came from and follows
 * along in the tree. The state snapshot and the simulated input work on the same window and the
 * same methods.
 */
#include "HelpViewer.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QSplitter>
#include <QStyle>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>
#include <filesystem>
#include <map>

#include "Dialogs.h"
#include "HelpFile.h"

namespace {
// Links on a page look like "topic:2", where the number is an index into File.Topics. QUrl reports
// schemes in lower case, so this text must be lower case for the comparison in LinkTopic to work.
const QString kTopicScheme = QStringLiteral("topic");

QString ToQ(const std::string& s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }
std::string ToStd(const QString& s) { return s.toUtf8().toStdString(); }

// Keyword stays beside Text because the search matches the bare keyword, while the list shows and
// sorts by Text.
struct TIndexEntry {
    QString Keyword;
    QString Text;  // the keyword, with the topic's title when several topics share the keyword
    int Topic;
};

// Escapes the text first and adds tags afterwards, so that markup characters in a help text appear
// as written. A run "a<b" in bold and italic with link 2 becomes <a
// href="topic:2"><b><i>a&lt;b</i></b></a>.
QString RunsToHtml(const THelpBlock& b) {
    QString html;
    for (const THelpRun& r : b.Runs) {
        QString t = ToQ(r.Text).toHtmlEscaped();
        if (r.Style & hsItalic) t = "<i>" + t + "</i>";
        if (r.Style & hsBold) t = "<b>" + t + "</b>";
        // The text goes in last: arg() replaces the lowest numbered marker it finds, so a "%2"
        // inside the text would otherwise be taken for a place to fill.
        if (r.Link >= 0) t = QStringLiteral("<a href=\"%1:%2\">%3</a>").arg(kTopicScheme).arg(r.Link).arg(t);
        html += t;
    }
    return html;
}

QString TopicToHtml(const THelpTopic& t) {
    QString html = "<h2>" + ToQ(t.Title).toHtmlEscaped() + "</h2>";
    bool inList = false;
    for (const THelpBlock& b : t.Body) {
        bool bullet = b.Kind == THelpBlockKind::Bullet;
        // A list tag is written only where bullets begin or end. Paragraph, bullet, bullet,
        // heading gives one list of two items, closed before the heading.
        if (bullet != inList) html += bullet ? "<ul>" : "</ul>";
        inList = bullet;
        switch (b.Kind) {
            case THelpBlockKind::Heading: html += "<h3>" + RunsToHtml(b) + "</h3>"; break;
            case THelpBlockKind::Paragraph: html += "<p>" + RunsToHtml(b) + "</p>"; break;
            case THelpBlockKind::Bullet: html += "<li>" + RunsToHtml(b) + "</li>"; break;
        }
    }
    // A topic that ends on a bullet has no later block to close its list.
    if (inList) html += "</ul>";
    return html;
}

// The topic a link of the page leads to, or -1.
int LinkTopic(const QUrl& url) {
    if (url.scheme() != kTopicScheme) return -1;
    bool ok = false;
    // For "topic:2" the path is "2". A path that is no number gives -1, like a foreign scheme.
    int i = url.path().toInt(&ok);
    return ok ? i : -1;
}

// The window itself. Topic numbers passed between its methods are indices into File.Topics and are
// valid only until SetFile replaces the model.
class THelpWindow : public QWidget {
public:
    // Widgets are created without a parent and adopted once they are put into a tab, splitter or
    // layout, so they are freed with the window and need no destructor here.
    THelpWindow() {
        setWindowFlag(Qt::Window);
        resize(780, 540);

        Tabs = new QTabWidget;
        Tree = new QTreeWidget;
        Tree->setHeaderHidden(true);
        Tree->setExpandsOnDoubleClick(false);
        Tabs->addTab(Tree, QStringLiteral("Contents"));

        auto* indexPage = new QWidget;
        auto* il = new QVBoxLayout(indexPage);
        auto* prompt = new QLabel(QStringLiteral("Type the first letters of the word you are looking for:"));
        prompt->setWordWrap(true);
        Search = new QLineEdit;
        IndexList = new QListWidget;
        auto* display = new QPushButton(QStringLiteral("Display"));
        il->addWidget(prompt);
        il->addWidget(Search);
        il->addWidget(IndexList, 1);
        il->addWidget(display, 0, Qt::AlignRight);
        prompt->setBuddy(Search);
        Tabs->addTab(indexPage, QStringLiteral("Index"));

        auto* pagePane = new QWidget;
        auto* pl = new QVBoxLayout(pagePane);
        pl->setContentsMargins(0, 0, 0, 0);
        auto* bar = new QHBoxLayout;
        BackBtn = new QPushButton(style()->standardIcon(QStyle::SP_ArrowBack), QStringLiteral("Back"));
        BackBtn->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Left));
        bar->addWidget(BackBtn);
        bar->addStretch(1);
        Page = new QTextBrowser;
        // With its own link handling on, the browser would try to load "topic:2" as a document.
        // Switched off, a click only emits anchorClicked, and the handler below decides.
        Page->setOpenLinks(false);
        Page->setOpenExternalLinks(false);
        pl->addLayout(bar);
        pl->addWidget(Page, 1);

        auto* split = new QSplitter(Qt::Horizontal);
        split->addWidget(Tabs);
        split->addWidget(pagePane);
        // Pane 1 is the page, so extra width goes to the text rather than to the tabs.
        split->setStretchFactor(1, 1);
        split->setSizes({250, 530});
        auto* top = new QVBoxLayout(this);
        top->addWidget(split);

        connect(Tree, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) { ActivateContents(item); });
        connect(Tree, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* item) { ActivateContents(item); });
        connect(Search, &QLineEdit::textChanged, this, [this] { FilterIndex(); });
        connect(Search, &QLineEdit::returnPressed, this, [this] { DisplayIndexEntry(); });
        connect(IndexList, &QListWidget::itemActivated, this, [this] { DisplayIndexEntry(); });
        connect(display, &QPushButton::clicked, this, [this] { DisplayIndexEntry(); });
        connect(Page, &QTextBrowser::anchorClicked, this, [this](const QUrl& url) {
            int t = LinkTopic(url);
            // Ignores foreign links, for which LinkTopic gives -1, and numbers beyond the topic
            // list, since ShowTopic does not check its argument.
            if (t >= 0 && t < int(File.Topics.size())) ShowTopic(t);
        });
        connect(BackBtn, &QPushButton::clicked, this, [this] { Back(); });
        // The filter lets the window see key presses before the search box handles them.
        Search->installEventFilter(this);
        UpdateBack();
    }

    // Takes a file that was just read; the window keeps its place when the file has not changed.
    void SetFile(const std::string& path, std::vector<uint8_t> bytes, THelpFile file) {
        // Path and bytes must both match. The same path with new bytes counts as a changed file,
        // and so does the same content under another path.
        if (path == Path && bytes == Bytes) return;
        Path = path;
        Bytes = std::move(bytes);
        File = std::move(file);
        // The old topic number and history point into the previous model and could mean other
        // topics, or none, in the new one.
        Current = -1;
        History.clear();
        setWindowTitle(ToQ(File.Title));
        // Needs the new File in place, and must run before any ShowTopic because it sizes
        // TreeItems to the new topics.
        BuildContents();
        BuildIndex();
        Page->clear();
        UpdateBack();
    }

    // The topic must be a valid index. The page being left goes onto the history unless remember
    // is false or the same topic is shown again, so repeated clicks on one line do not pile up
    // entries.
    void ShowTopic(int topic, bool remember = true) {
        if (remember && Current >= 0 && Current != topic) History.push_back(Current);
        Current = topic;
        Page->setHtml(TopicToHtml(File.Topics[size_t(topic)]));
        // Null for a topic that the contents do not list; the tree then keeps its selection.
        // Setting the current item emits neither a click nor an activation, so this does not call
        // back into ShowTopic.
        if (QTreeWidgetItem* item = TreeItems[size_t(topic)]) {
            for (QTreeWidgetItem* p = item->parent(); p; p = p->parent()) p->setExpanded(true);
            Tree->setCurrentItem(item);
            Tree->scrollToItem(item);
        }
        UpdateBack();
    }

    // The first topic of the contents: what the window shows when it opens on nothing in particular.
    void ShowSomething() {
        // A topic on view stays, which is how the window keeps its place when Contents or Index is
        // asked for again.
        if (Current >= 0) return;
        for (const THelpContentsItem& c : File.Contents)
            if (!c.Book) return ShowTopic(c.Topic, false);
        // Reached when the contents hold no topic line; it relies on the file having at least one
        // topic.
        ShowTopic(0, false);
    }

    void OpenOnContents() {
        Tabs->setCurrentIndex(0);
        Tree->setFocus();
    }

    void OpenOnIndex(const QString& text) {
        Tabs->setCurrentIndex(1);
        Search->setText(text);
        // setText emits textChanged only when the text differs. Putting an empty text into an
        // empty box would leave the old selection, so the filter is run here as well.
        FilterIndex();
        Search->setFocus();
        // With the text selected, the next key typed replaces it.
        Search->selectAll();
    }

    // A minimized window stays minimized on show() alone, hence showNormal() first.
    void Present() {
        if (isMinimized()) showNormal();
        show();
        raise();
        activateWindow();
    }

    // Shows the topic of the selected entry. The list row serves directly as the position in
    // Index, because BuildIndex fills both in the same order and filtering hides rows instead of
    // removing them.
    bool DisplayIndexEntry() {
        QListWidgetItem* item = IndexList->currentItem();
        if (!item || item->isHidden()) return false;
        ShowTopic(Index[size_t(IndexList->row(item))].Topic);
        return true;
    }

    // Moves back one step without remembering the page being left; if that were pushed, Back would
    // swap between two pages forever. From history [0, 2] with topic 3 on view, it shows 2 and
    // leaves [0].
    bool Back() {
        if (History.empty()) return false;
        int t = History.back();
        History.pop_back();
        ShowTopic(t, false);
        return true;
    }

    // Emits the browser's own signal, so the call takes the same path as a mouse click. An unknown
    // id gives -1, which must not be compared, since LinkTopic also gives -1 for a foreign link.
    bool ClickLink(const std::string& topicId) {
        int want = File.TopicById(topicId);
        for (const QString& href : PageLinks())
            if (want >= 0 && LinkTopic(QUrl(href)) == want) {
                emit Page->anchorClicked(QUrl(href));
                return true;
            }
        return false;
    }

    // Compares the bare text of each line from the top, so the first of several equal titles is
    // taken. A book counts as a success too, though it only opens or closes.
    bool ClickContents(const std::string& line) {
        for (QTreeWidgetItem* item : AllTreeItems())
            if (ToStd(item->text(0)) == line) {
                ActivateContents(item);
                return true;
            }
        return false;
    }

    bool SetSearch(const std::string& text) {
        // The search box is on the Index tab; from the other tab a user could not type into it.
        if (Tabs->currentIndex() != 1) return false;
        Search->setText(ToQ(text));
        return true;
    }

    // Reads mostly from the widgets rather than the model, so the snapshot tells what is really
    // displayed. With no topic on view the topic fields keep the defaults they came with.
    void Fill(THelpViewerState& s) const {
        s.Exists = true;
        s.Visible = isVisible();
        s.File = Path;
        s.WindowTitle = ToStd(windowTitle());
        s.Tab = Tabs->currentIndex() == 0 ? THelpTab::Contents : THelpTab::Index;
        if (Current >= 0) {
            const THelpTopic& t = File.Topics[size_t(Current)];
            s.TopicId = t.Id;
            s.TopicTitle = t.Title;
            s.TopicContext = t.Context;
        }
        for (QTreeWidgetItem* item : AllTreeItems()) {
            // Depth is the number of ancestors: a line inside a book within a book has two and
            // gets four blanks.
            int depth = 0;
            for (QTreeWidgetItem* p = item->parent(); p; p = p->parent()) ++depth;
            s.ContentsLines.push_back(std::string(size_t(2 * depth), ' ') + ToStd(item->text(0)));
        }
        s.SearchText = ToStd(Search->text());
        for (int i = 0; i < IndexList->count(); ++i)
            if (!IndexList->item(i)->isHidden()) s.IndexEntries.push_back(ToStd(IndexList->item(i)->text()));
        if (QListWidgetItem* item = IndexList->currentItem(); item && !item->isHidden())
            s.SelectedIndexEntry = ToStd(item->text());
        for (const QString& href : PageLinks()) {
            int t = LinkTopic(QUrl(href));
            if (t >= 0 && t < int(File.Topics.size())) s.Links.push_back(File.Topics[size_t(t)].Id);
        }
        s.CanGoBack = BackBtn->isEnabled();
    }

protected:
    // Up and Down in the search box walk the list, as in the classic index.
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (watched == Search && e->type() == QEvent::KeyPress) {
            int key = static_cast<QKeyEvent*>(e)->key();
            if (key == Qt::Key_Down || key == Qt::Key_Up) {
                StepIndex(key == Qt::Key_Down ? 1 : -1);
                // Returning true keeps the key from the search box, while the focus stays there
                // for further typing.
                return true;
            }
        }
        return QWidget::eventFilter(watched, e);
    }

private:
    // Builds the tree in one pass, with parents holding the books open above the current line. For
    // book, topic at depth 1, book at depth 0, the stack is cut to 0, 1 and 0 entries, so the
    // topic falls under the first book and the second starts a new branch. A line may be at most
    // one level deeper than the open book; otherwise resize would add null parents.
    void BuildContents() {
        Tree->clear();
        // Clearing the tree deletes its items, so the pointers kept by topic are dropped with
        // them.
        TreeItems.assign(File.Topics.size(), nullptr);
        std::vector<QTreeWidgetItem*> parents;  // the open book at each depth
        for (const THelpContentsItem& c : File.Contents) {
            parents.resize(size_t(c.Depth));
            auto* item = parents.empty() ? new QTreeWidgetItem(Tree) : new QTreeWidgetItem(parents.back());
            if (c.Book) {
                item->setText(0, ToQ(c.Title));
                item->setIcon(0, style()->standardIcon(QStyle::SP_DirIcon));
                // The mark by which ActivateContents tells a book from a topic line.
                item->setData(0, Qt::UserRole, -1);
                parents.push_back(item);
            } else {
                item->setText(0, ToQ(File.Topics[size_t(c.Topic)].Title));
                item->setIcon(0, style()->standardIcon(QStyle::SP_FileIcon));
                item->setData(0, Qt::UserRole, c.Topic);
                TreeItems[size_t(c.Topic)] = item;
            }
        }
    }

    // Counts the uses of each keyword before making the texts, since an entry needs its topic's
    // title only when the keyword occurs again. Two topics with "speed" give "speed (Frame step)"
    // and "speed (Speed slider)".
    void BuildIndex() {
        Index.clear();
        std::map<QString, int> uses;
        for (size_t t = 0; t < File.Topics.size(); ++t)
            for (const std::string& k : File.Topics[t].Keywords) {
                Index.push_back({ToQ(k), QString(), int(t)});
                // Counted in lower case, so "Speed" and "speed" are one keyword here, as they are
                // in the search.
                ++uses[ToQ(k).toLower()];
            }
        for (TIndexEntry& e : Index) {
            e.Text = e.Keyword;
            if (uses[e.Keyword.toLower()] > 1) e.Text += " (" + ToQ(File.Topics[size_t(e.Topic)].Title) + ")";
        }
        // Sorting comes after the texts are made because it compares them; a stable sort leaves
        // equal texts in topic order.
        std::stable_sort(Index.begin(), Index.end(), [](const TIndexEntry& a, const TIndexEntry& b) {
            return a.Text.compare(b.Text, Qt::CaseInsensitive) < 0;
        });
        IndexList->clear();
        for (const TIndexEntry& e : Index) IndexList->addItem(e.Text);
        // The search box may still hold text from the previous file, and the new rows must obey
        // it.
        FilterIndex();
    }

    // Keeps the entries whose keyword starts with the typed text and selects the first of them.
    void FilterIndex() {
        // Blanks around the typed text do not count, and an empty text is a prefix of every
        // keyword, so it keeps the whole list.
        QString typed = Search->text().trimmed();
        QListWidgetItem* first = nullptr;
        for (int i = 0; i < IndexList->count(); ++i) {
            bool keep = Index[size_t(i)].Keyword.startsWith(typed, Qt::CaseInsensitive);
            IndexList->item(i)->setHidden(!keep);
            if (keep && !first) first = IndexList->item(i);
        }
        // Without a match first is null and no entry is selected.
        IndexList->setCurrentItem(first);
        if (first) IndexList->scrollToItem(first);
    }

    // Moves to the nearest visible row in the given direction and stays put at either end. With no
    // current row the index is -1: Down then starts at row 0, and Up finds nothing.
    void StepIndex(int step) {
        int row = IndexList->currentRow();
        for (int i = row + step; i >= 0 && i < IndexList->count(); i += step)
            if (!IndexList->item(i)->isHidden()) return IndexList->setCurrentRow(i);
    }

    // Clicks, the Enter key and simulated input on the tree meet here. A topic line shows its
    // topic and adds to the history; a book only opens or closes.
    void ActivateContents(QTreeWidgetItem* item) {
        int topic = item->data(0, Qt::UserRole).toInt();
        if (topic >= 0)
            ShowTopic(topic);
        else
            item->setExpanded(!item->isExpanded());
    }

    std::vector<QTreeWidgetItem*> AllTreeItems() const {
        std::vector<QTreeWidgetItem*> items;
        // The iterator visits parents before their children in display order, and includes lines
        // inside closed books.
        for (QTreeWidgetItemIterator it(Tree); *it; ++it) items.push_back(*it);
        return items;
    }

    // The link targets of the page on view, in reading order, one per link.
    std::vector<QString> PageLinks() const {
        std::vector<QString> hrefs;
        for (QTextBlock b = Page->document()->begin(); b.isValid(); b = b.next()) {
            // One link can be split into several fragments, for example by a change of style, so
            // neighbours with the same target count once. Plain text between two links resets
            // last, so a second link to the same topic is counted again.
            QString last;
            for (auto it = b.begin(); !it.atEnd(); ++it) {
                QString href = it.fragment().charFormat().anchorHref();
                if (!href.isEmpty() && href != last) hrefs.push_back(href);
                last = href;
            }
        }
        return hrefs;
    }

    void UpdateBack() { BackBtn->setEnabled(!History.empty()); }

    std::string Path;
    std::vector<uint8_t> Bytes;
    THelpFile File;
    // Index of the topic on view, or -1 before the first one is shown.
    int Current = -1;
    // Topics left behind, oldest first; Back takes from the end.
    std::vector<int> History;
    std::vector<TIndexEntry> Index;  // in list order
    std::vector<QTreeWidgetItem*> TreeItems;  // by topic

    QTabWidget* Tabs;
    QTreeWidget* Tree;
    QLineEdit* Search;
    QListWidget* IndexList;
    QTextBrowser* Page;
    QPushButton* BackBtn;
};

// Becomes null by itself when the window is deleted, so testing it tells whether a window exists.
// Closing the window by hand only hides it, and its topic and history are kept for the next
// command.
QPointer<THelpWindow> gWindow;

// Reads the whole file or reports why not.
bool LoadReported(const std::string& path, std::vector<uint8_t>& bytes, THelpFile& file) {
    if (path.empty()) {
        ShowErrorBox("No help file has been named");
        return false;
    }
    std::error_code ec;
    // The form with an error code returns false where the other would throw, so an unreachable
    // path is reported like a missing one.
    if (!std::filesystem::is_regular_file(std::filesystem::path(path), ec)) {
        ShowErrorBox("Cannot find the help file " + path);
        return false;
    }
    // EHelpFile derives from Exception, so its handler has to come first or damage would be
    // reported without the file's name.
    try {
        bytes = ReadHelpFileBytes(path);
        file = ReadHelpFile(bytes.data(), bytes.size());
    } catch (const EHelpFile& e) {
        ShowErrorBox("The help file " + path + " is damaged: " + e.Message + ".");
        return false;
    } catch (const Exception& e) {
        ShowErrorBox(e.Message);
        return false;
    }
    return true;
}
}  // namespace

// Quitting comes first because it needs no file, and unknown commands are turned away before any
// reading, without a message.
bool HelpCommand(const std::string& helpFile, int command, int data) {
    if (command == HELP_QUIT) {
        DoneHelp();
        return true;
    }
    if (command != HELP_CONTEXT && command != HELP_FINDER && command != HELP_PARTIALKEY) return false;

    // Filled apart from the window, so a failed load or an unknown context leaves an open window
    // untouched.
    std::vector<uint8_t> bytes;
    THelpFile file;
    if (!LoadReported(helpFile, bytes, file)) return false;
    int topic = -1;
    if (command == HELP_CONTEXT) {
        topic = file.TopicByContext(data);
        if (topic < 0) {
            ShowErrorBox("The help file " + helpFile + " has no topic for the help context " + std::to_string(data) +
                         ".");
            return false;
        }
    }

    // Created only once nothing can be refused any more; a failed first command leaves no empty
    // window behind.
    if (!gWindow) gWindow = new THelpWindow;
    THelpWindow* w = gWindow;
    // Has to precede ShowTopic, because the topic number was looked up in the new file.
    w->SetFile(helpFile, std::move(bytes), std::move(file));
    switch (command) {
        case HELP_CONTEXT: w->ShowTopic(topic); break;
        case HELP_FINDER: w->ShowSomething(); w->OpenOnContents(); break;
        case HELP_PARTIALKEY: w->ShowSomething(); w->OpenOnIndex(QString()); break;
    }
    w->Present();
    return true;
}

bool HelpContext(const std::string& helpFile, int context) { return HelpCommand(helpFile, HELP_CONTEXT, context); }

// Deleting a null pointer does nothing, so this may be called with no window open or more than
// once.
void DoneHelp() { delete gWindow.data(); }

THelpViewerState HelpViewerState() {
    THelpViewerState s;
    // Without a window the default state is returned, with Exists false.
    if (gWindow) gWindow->Fill(s);
    return s;
}

namespace HelpViewerInput {
// Like the functions below, gives false when there is no window, since the && stops at the null
// pointer.
bool TypeSearch(const std::string& text) { return gWindow && gWindow->SetSearch(text); }
bool DisplayIndexEntry() { return gWindow && gWindow->DisplayIndexEntry(); }
bool ClickLink(const std::string& topicId) { return gWindow && gWindow->ClickLink(topicId); }
bool ClickContents(const std::string& line) { return gWindow && gWindow->ClickContents(line); }
bool Back() { return gWindow && gWindow->Back(); }
}  // namespace HelpViewerInput
