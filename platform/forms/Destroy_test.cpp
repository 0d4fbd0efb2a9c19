/*
 * Checks that destroying a form fires its OnDestroy exactly once and while the derived object is
 * still intact. The first test destroys the same window by several routes and compares what the
 * handler recorded; the second deletes a plain TForm directly.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <string>
#include <vector>

#include "Forms.h"

namespace {

// A window whose OnDestroy reads a member of its own: the handler must run before that member goes.
struct TNotesFrm : TForm {
    explicit TNotesFrm(TComponent* owner, std::vector<std::string>& seen) : TForm(owner), Seen(seen) {
        Notes = {"first note of a window that keeps its notes in a member"};
        OnDestroy = [this](TObject*) { Seen.push_back(Whole ? Notes.front() : "gone"); };
    }
    // Runs before the members go: a handler called after this point records "gone" and the
    // comparison fails.
    ~TNotesFrm() override { Whole = false; }
    std::vector<std::string>& Seen;
    std::vector<std::string> Notes;
    bool Whole = true;
};

TEST(FormDestruction, OnDestroyRunsOnceWhileTheDerivedWindowIsWhole) {
    const std::string note = "first note of a window that keeps its notes in a member";
    struct Case {
        const char* Name;
        std::function<void(std::vector<std::string>&)> Destroy;
    } cases[] = {
        {"Free", [](auto& seen) { Free(new TNotesFrm(nullptr, seen)); }},
        {"owned", [](auto& seen) { TOwned<TNotesFrm> f(new TNotesFrm(nullptr, seen)); }},
        {"by its owner", [](auto& seen) {
             TComponent* owner = new TComponent(nullptr);
             new TNotesFrm(owner, seen);
             Free(owner);
         }},
        {"released", [](auto& seen) {
             (new TNotesFrm(nullptr, seen))->Release();
             // Release only queues the freeing; without a pass of the event loop seen would stay
             // empty.
             QApplication::processEvents();
         }},
        {"closed with caFree", [](auto& seen) {
             auto* f = new TNotesFrm(nullptr, seen);
             // Close would otherwise just hide a form that is not the main form.
             f->OnClose = [](TObject*, TCloseAction& a) { a = caFree; };
             f->Show();
             f->Close();
             QApplication::processEvents();
         }},
    };
    for (const Case& c : cases) {
        std::vector<std::string> seen;
        c.Destroy(seen);
        // Comparing the whole vector checks the count too: two calls would leave two entries.
        EXPECT_EQ(seen, std::vector<std::string>{note}) << c.Name;
    }
}

TEST(FormDestruction, APlainFormDeletedDirectlyStillGetsItsOnDestroy) {
    int fired = 0;
    auto* f = new TForm(nullptr);
    f->OnDestroy = [&](TObject*) { ++fired; };
    delete f;
    EXPECT_EQ(fired, 1);
}

}  // namespace
