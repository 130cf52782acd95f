/*
 * Maps everyday words to attribute labels through one constant table, handed out whole as a span.
 * No search happens here: the caller walks the rows, compares the words and finds the node that
 * bears the label. Nothing at compile time ties the labels to the lexicon's nodes, so a label
 * renamed there has to be renamed here as well.
 */
#include "lexicon/everyday_words.h"

namespace lexicon {

namespace {

// Each label must match a node's label to the letter, commas and slashes included, as in "BROWN,
// ROAST" and "MOLDY/DAMP", and must be one that a single node bears, so FLORAL would not do.
// Branches may be targets as well as leaves: "jam" leads to BERRY. Spelling variants need rows of
// their own, as "tyre" and "tire" have.
constexpr EverydayWord table[] = {
    {"wine", "WINEY"},
    {"red wine", "WINEY"},
    {"bourbon", "WHISKEY"},
    {"whisky", "WHISKEY"},
    {"rum", "MOLASSES"},
    {"treacle", "MOLASSES"},
    {"beer", "MALT"},
    {"bread crust", "BROWN, ROAST"},
    {"porridge", "CEREAL"},
    {"oats", "CEREAL"},
    {"toast", "BROWN, ROAST"},
    {"smoke", "SMOKY"},
    {"campfire", "SMOKY"},
    {"barbecue", "SMOKY"},
    {"cigarette", "ASHY"},
    {"ashtray", "ASHY"},
    {"charcoal", "BURNT"},
    {"chocolate milk", "COCOA"},
    {"hot chocolate", "COCOA"},
    {"mocha", "CHOCOLATE"},
    {"cafe mocha", "CHOCOLATE"},
    {"marzipan", "ALMOND"},
    {"praline", "HAZELNUT"},
    {"peanut butter", "PEANUTS"},
    {"liquorice", "ANISE"},
    {"licorice", "ANISE"},
    {"fennel", "ANISE"},
    {"gingerbread", "BROWN SPICE"},
    {"toffee", "CARAMELIZED"},
    {"butterscotch", "CARAMELIZED"},
    {"pancakes", "MAPLE SYRUP"},
    {"custard", "VANILLA"},
    {"vinegar", "ACETIC ACID"},
    {"parmesan", "BUTYRIC ACID"},
    {"sour milk", "BUTYRIC ACID"},
    {"sweaty socks", "ISOVALERIC ACID"},
    {"green apple", "MALIC ACID"},
    {"cider", "APPLE"},
    {"jam", "BERRY"},
    {"marmalade", "ORANGE"},
    {"sultana", "RAISIN"},
    {"tea", "BLACK TEA"},
    {"broth", "MEATY BROTHY"},
    {"stock cube", "MEATY BROTHY"},
    {"wet dog", "ANIMALIC"},
    {"leather", "ANIMALIC"},
    {"cellar", "MOLDY/DAMP"},
    {"soil", "MUSTY/EARTHY"},
    {"paper bag", "PAPERY"},
    {"sticking plaster", "MEDICINAL"},
    {"petrol", "PETROLEUM"},
    {"diesel", "PETROLEUM"},
    {"tyre", "RUBBER"},
    {"tire", "RUBBER"},
    {"cut grass", "FRESH"},
    {"edamame", "BEANY"},
};

}  // namespace

// The span takes its length from the array, so a new row needs no count changed. It views constant
// storage, and may be kept for as long as the program runs.
std::span<const EverydayWord> everyday_words() { return table; }

}  // namespace lexicon
