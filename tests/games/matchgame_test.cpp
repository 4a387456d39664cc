// matchgame: the user and the machine take 1 to 3 matches in turn, the
// user first; whoever takes the last match wins.

#include <string>

#include "dialogue.h"

namespace matchgame_test {

const std::string kStart = "=== C05a ===\n\n";
const std::string kAskCount = "Zadejte pocet zapalek (od 15 do 35) = ";
const std::string kTooFew = "Prilis malo \n";
const std::string kTooMany = "Prilis mnoho \n";
const std::string kAllTaken = "Vsechny zapalky odebrany \n";
const std::string kUserWins = kAllTaken + "\nVyhral jste, gratuluji \n\n";
const std::string kMachineWins = kAllTaken + "Vyhral jsem \n\n";
using course::kNotANumber;
using course::kInputEnded;

std::string heap(int matches) { return "Pocet zapalek = " + std::to_string(matches) + " \n\n"; }

// The user is asked for a move at this heap.
std::string userTurn(int matches) { return heap(matches) + "Kolik odeberete (1..3) ? "; }

// The machine faces this heap and takes so many.
std::string machineTurn(int matches, int takes)
{
    return heap(matches) + "Odebiram " + std::to_string(takes) + " \n";
}

// The start of every game from 15 matches.
const std::string kFrom15 = kStart + kAskCount + userTurn(15);

// The user takes 3, 1 and 1, the machine 3 each time, and the user faces
// the last match.
const std::string kDownToOne = machineTurn(12, 3) + userTurn(9) + machineTurn(8, 3)
                               + userTurn(5) + machineTurn(4, 3) + userTurn(1);

const course::DialogueCase kCases[] = {
    {"UserTakesTheLastMatch", "matchgame", "15\n3\n1\n1\n1\n", kFrom15 + kDownToOne + kUserWins, 0},
    {"MachineTakesTheLastMatch", "matchgame", "15\n2\n3\n3\n3\n",
     kFrom15 + machineTurn(13, 1) + userTurn(12) + machineTurn(9, 1) + userTurn(8)
         + machineTurn(5, 1) + userTurn(4) + machineTurn(1, 1) + kMachineWins,
     0},
    {"MachineLeavesOneMoreThanAMultipleOfFour", "matchgame", "17\n1\n2\n3\n2\n1\n",
     kStart + kAskCount + userTurn(17) + machineTurn(16, 3) + userTurn(13) + machineTurn(11, 2)
         + userTurn(9) + machineTurn(6, 1) + userTurn(5) + machineTurn(3, 2) + userTurn(1)
         + kUserWins,
     0},
    // 4 is more than 3 matches; 2 is more than the last match
    {"RefusedMovesAskAgain", "matchgame", "15\n4\n3\n1\n1\n2\n0\n-1\n1\n",
     kFrom15 + kTooMany + userTurn(15) + kDownToOne + kTooMany + userTurn(1) + kTooFew
         + userTurn(1) + kTooFew + userTurn(1) + kUserWins,
     0},
    {"CountsOutsideTheRangeAskAgain", "matchgame", "14\n36\n",
     kStart + kAskCount + kAskCount + kAskCount + kInputEnded, 1},
    {"CountOf35IsAccepted", "matchgame", "35\n",
     kStart + kAskCount + userTurn(35) + kInputEnded, 1},
    {"LettersForTheCount", "matchgame", "abc\n", kStart + kAskCount + kNotANumber, 1},
    {"LettersForAMove", "matchgame", "15\ntri\n", kFrom15 + kNotANumber, 1},
    // 2^32 + 15: taken modulo 2^32 it would be a valid count
    {"CountBeyondInt", "matchgame", "4294967311\n", kStart + kAskCount + kNotANumber, 1,
     course::Guard::ScanfIntRange},
    {"InputEndsAfterARefusedMove", "matchgame", "15\n0",
     kFrom15 + kTooFew + userTurn(15) + kInputEnded, 1},
};

INSTANTIATE_TEST_SUITE_P(Matchgame, Dialogue,
                         testing::ValuesIn(course::withCases(
                             kCases, course::firstReadRefused("matchgame", kStart + kAskCount))),
                         course::caseName);

}  // namespace matchgame_test
