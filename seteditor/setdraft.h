#pragma once

#include "model/ownset.h"

#include <QString>
#include <QTemporaryDir>
#include <vector>

// A set as the editor holds it while a parent makes or edits it: a list of cards in the player's
// order, each either a pair of its own (Direct) or joined to a partner (Type). Pictures and
// sounds are prepared as soon as they are added, into a private workspace; a save copies them
// into a staging folder beside the sets and puts that in place in one step.
struct DraftCard {
    int Id = 0;
    OwnCardKind Kind = OwnCardKind::Picture;
    QString Word;        // a word card's word
    QString Name;        // what the screen reader says for it
    QString Folder;      // where its prepared files lie: the workspace, or the edited set's folder
    QString Stem;        // their stem there
    QString Source;      // the file the player chose, for messages; empty for a kept or recorded card
    QString Problem;     // why its file could not be read; empty when it is ready
    int Partner = 0;     // the Id of the card it is paired with, 0 for none
    QString Description; // its pair's description, the same on both cards of a Type pair
};

struct DraftSave {
    QString Folder; // the set's folder under the root; empty when not saved
    QString Error;  // what is missing or went wrong, for the player
};

class SetDraft {
public:
    explicit SetDraft(QString root);

    // Takes the set in root/folder to edit; the reason when it cannot be read.
    QString Load(const QString& folder);

    QString Name;
    const std::vector<DraftCard>& Cards() const { return cards; }
    const DraftCard* Card(int id) const;
    int IndexOf(int id) const;
    QString EditedFolder() const { return edited; }

    // Each returns the new card's Id; a file that cannot be read is kept as a card with its Problem.
    int AddPicture(const QString& path);
    int AddSoundFile(const QString& path);
    int AddRecording(const std::vector<short>& mono, int rate, const QString& name);
    int AddWord(const QString& word);

    void Remove(int id);
    void Move(int id, int steps); // towards the end for positive steps, within the list
    void SetName(int id, const QString& name);
    void SetDescription(int id, const QString& description);
    // Joins two single cards into a Type pair (first the earlier one); partner 0 parts the card's pair.
    void SetPartner(int id, int partner);

    int PairCount() const;
    // The set the cards make, pairs in the list's order; stems not yet given are empty.
    OwnSet Pairs() const;
    // What stands in the way of saving, as the player is told it; empty when the set can be saved.
    QString Check() const;
    // Checks the set, writes it whole into a staging folder and puts it in place, replacing the
    // edited set only once the new one is complete. Afterwards the draft edits the saved set.
    DraftSave Save();

private:
    // Prepares a picture or sound file into the workspace and adds its card, with what went wrong.
    using PrepareFile = QString (*)(const QString& sourcePath, const QString& folder, const QString& stem);
    int AddFile(const QString& path, OwnCardKind kind, PrepareFile prepare);
    int NewCard(DraftCard card);
    QString setsRoot;
    QString edited;
    QString icon;          // the edited set's icon stem, kept as it was
    QString iconFolder; // where its files lie
    QTemporaryDir workspace;
    std::vector<DraftCard> cards;
    int nextId = 1;
};
