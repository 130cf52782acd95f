// The lexicon's content. Labels are the attribute names of the standard coffee
// taster's vocabulary; colours below the categories and all definitions are ours.
#include "lexicon/content.h"

namespace lexicon {

// One node a line: id, name, kind, parent, label, colour, definition, and a
// branch's children.
// clang-format off
const std::array<Node, node_count> nodes = {{
    {114, "tree_0", NodeKind::branch, -1, "", {}, "", 9, {113, 107, 84, 71, 59, 40, 29, 21, 13}},
    {113, "tree_0_0", NodeKind::branch, 114, "FLORAL", {218, 13, 104}, "", 2, {112, 111}},
    {112, "tree_0_0_black_tea", NodeKind::leaf, 113, "BLACK TEA", {192, 104, 136}, "The leafy, lightly floral scent of brewed tea with a soft, drying grip, like breakfast tea before the milk goes in."},
    {111, "tree_0_0_0", NodeKind::branch, 113, "FLORAL", {238, 84, 150}, "", 3, {110, 108, 109}},
    {110, "tree_0_0_0_chamomile", NodeKind::leaf, 111, "CHAMOMILE", {246, 176, 200}, "A soft floral scent with a honeyed, hay-like sweetness, like a cup of chamomile tea at bedtime."},
    {108, "tree_0_0_0_rose", NodeKind::leaf, 111, "ROSE", {226, 52, 124}, "A sweet, perfumed petal scent, like a fresh garden rose or a piece of rose Turkish delight."},
    {109, "tree_0_0_0_jasmine", NodeKind::leaf, 111, "JASMINE", {254, 222, 236}, "A heady, sweet white-flower perfume, like a pot of jasmine green tea or a jasmine vine in bloom."},
    {107, "tree_0_1", NodeKind::branch, 114, "FRUITY", {218, 29, 35}, "", 4, {106, 101, 98, 89}},
    {106, "tree_0_1_0", NodeKind::branch, 107, "BERRY", {204, 72, 132}, "", 4, {105, 104, 103, 102}},
    {105, "tree_0_1_0_blackberry", NodeKind::leaf, 106, "BLACKBERRY", {178, 86, 150}, "A dark, jammy berry note with a little tartness, like ripe blackberries picked from a late-summer hedge."},
    {104, "tree_0_1_0_raspberry", NodeKind::leaf, 106, "RASPBERRY", {232, 44, 96}, "A bright red-berry note, sweet and sharp at once, like raspberry jam or a handful of fresh raspberries."},
    {103, "tree_0_1_0_blueberry", NodeKind::leaf, 106, "BLUEBERRY", {124, 116, 210}, "A mellow, deep berry sweetness, softer than most berries, like the fruit in a warm blueberry muffin."},
    {102, "tree_0_1_0_strawberry", NodeKind::leaf, 106, "STRAWBERRY", {242, 70, 66}, "A juicy, almost candy-like red fruit note, like ripe strawberries or strawberry jam on toast."},
    {101, "tree_0_1_1", NodeKind::branch, 107, "DRIED FRUIT", {196, 96, 70}, "", 2, {100, 99}},
    {100, "tree_0_1_1_raisin", NodeKind::leaf, 101, "RAISIN", {176, 108, 126}, "A concentrated, sticky dried-grape sweetness, like the raisins in a fruit scone or a small box of sultanas."},
    {99, "tree_0_1_1_prune", NodeKind::leaf, 101, "PRUNE", {168, 104, 160}, "A deep, dark dried-plum note, sweet with a slight tang, like a bowl of stewed prunes."},
    {98, "tree_0_1_2", NodeKind::branch, 107, "OTHER FRUIT", {236, 84, 72}, "", 8, {97, 96, 95, 94, 93, 92, 91, 90}},
    {97, "tree_0_1_2_coconut", NodeKind::leaf, 98, "COCONUT", {248, 206, 196}, "A creamy, nutty and gently sweet tropical note, like fresh coconut flesh, coconut milk or a coconut macaroon."},
    {96, "tree_0_1_2_cherry", NodeKind::leaf, 98, "CHERRY", {240, 30, 40}, "A ripe stone-fruit note that can lean sweet or sour, like fresh dark cherries or cherry pie filling."},
    {95, "tree_0_1_2_pomegranate", NodeKind::leaf, 98, "POMEGRANATE", {222, 54, 90}, "A tart, juicy red fruit note with a faint bitter edge, like a bowl of pomegranate seeds."},
    {94, "tree_0_1_2_pineapple", NodeKind::leaf, 98, "PINEAPPLE", {248, 176, 60}, "Tangy, sweet and tropical with a sharp zing, like fresh pineapple chunks or a carton of pineapple juice."},
    {93, "tree_0_1_2_grape", NodeKind::leaf, 98, "GRAPE", {150, 100, 190}, "The round, juicy sweetness of a bunch of red grapes or a glass of grape juice."},
    {92, "tree_0_1_2_apple", NodeKind::leaf, 98, "APPLE", {236, 66, 50}, "A crisp, clean and refreshing fruity tartness, like the first bite into a fresh green or red apple."},
    {91, "tree_0_1_2_peach", NodeKind::leaf, 98, "PEACH", {250, 150, 124}, "A soft, fragrant stone-fruit sweetness, like a ripe summer peach or tinned peach slices."},
    {90, "tree_0_1_2_pear", NodeKind::leaf, 98, "PEAR", {236, 186, 140}, "A gentle, juicy sweetness with a faintly floral lift, like a soft ripe pear or a glass of pear juice."},
    {89, "tree_0_1_3", NodeKind::branch, 107, "CITRUS FRUIT", {244, 124, 36}, "", 4, {88, 86, 87, 85}},
    {88, "tree_0_1_3_grapefruit", NodeKind::leaf, 89, "GRAPEFRUIT", {246, 116, 96}, "A tangy citrus note with a pleasant bitter edge from the rind, like half a pink grapefruit at breakfast."},
    {86, "tree_0_1_3_orange", NodeKind::leaf, 89, "ORANGE", {248, 134, 36}, "Juicy rather than sharp, the sweet, rounded citrus of a freshly peeled orange or a glass of orange juice."},
    {87, "tree_0_1_3_lemon", NodeKind::leaf, 89, "LEMON", {252, 204, 72}, "A sharp, bright and mouth-watering citrus sourness, like a squeeze of lemon over fish or a fizzy lemon sherbet."},
    {85, "tree_0_1_3_lime", NodeKind::leaf, 89, "LIME", {196, 188, 62}, "A zesty citrus tang with a green, slightly bitter edge, like lime zest or a wedge in soda water."},
    {84, "tree_0_2", NodeKind::branch, 114, "SOUR/FERMENTED", {235, 180, 15}, "", 2, {83, 76}},
    {83, "tree_0_2_0", NodeKind::branch, 84, "SOUR", {224, 198, 40}, "", 6, {82, 81, 80, 79, 78, 77}},
    {82, "tree_0_2_0_sour_aromatics", NodeKind::leaf, 83, "SOUR AROMATICS", {244, 216, 96}, "A sharp, tangy smell that tells you the cup will taste sour before you sip it. Think of the whiff from an opened jar of pickles or a tub of plain yoghurt."},
    {81, "tree_0_2_0_acetic_acid", NodeKind::leaf, 83, "ACETIC ACID", {198, 168, 36}, "The sourness of vinegar, sharp in the nose and on the tongue, like a splash of vinegar shaken over chips."},
    {80, "tree_0_2_0_butyric_acid", NodeKind::leaf, 83, "BUTYRIC ACID", {214, 192, 126}, "Cheesy, sour and a little rancid, like a tub of grated parmesan or a block of butter that has gone off."},
    {79, "tree_0_2_0_isovaleric_acid", NodeKind::leaf, 83, "ISOVALERIC ACID", {168, 140, 70}, "A pungent, sweaty sourness that usually points to a defect. It smells like old socks or a very ripe cheese rind."},
    {78, "tree_0_2_0_citric_acid", NodeKind::leaf, 83, "CITRIC ACID", {250, 232, 54}, "A clean, bright sourness on the tongue, like the tang of fresh citrus juice or a packet of sour sweets."},
    {77, "tree_0_2_0_malic_acid", NodeKind::leaf, 83, "MALIC ACID", {196, 214, 70}, "A tart, juicy sourness that makes the mouth water, like the bite of a green apple or a stick of raw rhubarb."},
    {76, "tree_0_2_1", NodeKind::branch, 84, "ALCOHOL/FERMENTED", {214, 140, 20}, "", 4, {75, 74, 73, 72}},
    {75, "tree_0_2_1_winey", NodeKind::leaf, 76, "WINEY", {196, 108, 46}, "A fruity, slightly boozy depth with a dry finish and a hint of sourness, like a glass of red wine."},
    {74, "tree_0_2_1_whiskey", NodeKind::leaf, 76, "WHISKEY", {226, 152, 52}, "Warm, boozy sweetness with an oaky, vanilla edge, like the smell of a glass of bourbon or malt whisky."},
    {73, "tree_0_2_1_fermented", NodeKind::leaf, 76, "FERMENTED", {194, 164, 88}, "A sour, yeasty, funky ripeness from fermentation that has run further than planned. Picture the smell of kombucha or a sourdough starter."},
    {72, "tree_0_2_1_overripe", NodeKind::leaf, 76, "OVERRIPE", {240, 178, 100}, "A too-sweet, soft and faintly boozy fruit note, like bananas that have turned brown in the fruit bowl."},
    {71, "tree_0_3", NodeKind::branch, 114, "GREEN/VEGETATIVE", {24, 122, 47}, "", 4, {70, 68, 67, 69}},
    {70, "tree_0_3_olive_oil", NodeKind::leaf, 71, "OLIVE OIL", {140, 176, 60}, "A smooth, grassy and faintly peppery oiliness, like a drizzle of good extra virgin olive oil on bread."},
    {68, "tree_0_3_raw", NodeKind::leaf, 71, "RAW", {200, 230, 178}, "An uncooked, starchy green note, often from a roast stopped too early, like raw pastry dough or plain flour."},
    {67, "tree_0_3_0", NodeKind::branch, 71, "GREEN/VEGETATIVE", {70, 170, 82}, "", 7, {66, 65, 64, 63, 62, 61, 60}},
    {66, "tree_0_3_0_under_ripe", NodeKind::leaf, 67, "UNDER-RIPE", {150, 206, 60}, "A green, sour and puckering fruit note, like biting into an unripe banana or a hard green plum."},
    {65, "tree_0_3_0_peapod", NodeKind::leaf, 67, "PEAPOD", {110, 198, 92}, "The sweet, green vegetable taste of fresh peas snapped straight from the pod."},
    {64, "tree_0_3_0_fresh", NodeKind::leaf, 67, "FRESH", {190, 242, 182}, "Bright and clean, like freshly cut grass or a crisp leaf of lettuce."},
    {63, "tree_0_3_0_dark_green", NodeKind::leaf, 67, "DARK GREEN", {20, 70, 36}, "A heavy, cooked-greens note, like a pan of wilted spinach or a bowl of steamed kale."},
    {62, "tree_0_3_0_vegetative", NodeKind::leaf, 67, "VEGETATIVE", {60, 150, 84}, "A broad green plant note from leaves and stems, like crushed tomato leaves or a fistful of weeds."},
    {61, "tree_0_3_0_hay_like", NodeKind::leaf, 67, "HAY-LIKE", {180, 214, 120}, "A dusty, lightly sweet dried-grass note, like a bale of hay in a barn or the hay in a pet rabbit's hutch."},
    {60, "tree_0_3_0_herb_like", NodeKind::leaf, 67, "HERB-LIKE", {120, 172, 136}, "A fresh, aromatic green-leaf note, like a bunch of parsley, torn basil or a sprig of thyme."},
    {69, "tree_0_3_beany", NodeKind::leaf, 71, "BEANY", {150, 176, 110}, "The green, starchy smell of uncooked legumes, like dried soybeans soaking overnight or a handful of raw bean sprouts."},
    {59, "tree_0_4", NodeKind::branch, 114, "OTHER", {10, 163, 181}, "", 2, {58, 47}},
    {58, "tree_0_4_0", NodeKind::branch, 59, "PAPERY/MUSTY", {88, 180, 192}, "", 10, {57, 56, 55, 54, 53, 52, 51, 50, 49, 48}},
    {57, "tree_0_4_0_stale", NodeKind::leaf, 58, "STALE", {140, 198, 206}, "A flat, dull note where the freshness has faded, like old bread or a bag of crisps left open for a week."},
    {56, "tree_0_4_0_cardboard", NodeKind::leaf, 58, "CARDBOARD", {160, 168, 188}, "The dull, woody smell inside an empty cardboard box, often a sign that the coffee is past its best."},
    {55, "tree_0_4_0_papery", NodeKind::leaf, 58, "PAPERY", {214, 238, 242}, "A flat, dry off-note, like a soggy paper filter or the end of a chewed paper straw."},
    {54, "tree_0_4_0_woody", NodeKind::leaf, 58, "WOODY", {136, 170, 150}, "The dry smell of bare timber, like sawdust, pencil shavings or an old wooden crate."},
    {53, "tree_0_4_0_moldy_damp", NodeKind::leaf, 58, "MOLDY/DAMP", {50, 160, 130}, "A fungal, clammy dampness, like a mouldy cellar or wet laundry forgotten in the machine overnight."},
    {52, "tree_0_4_0_musty_dusty", NodeKind::leaf, 58, "MUSTY/DUSTY", {186, 214, 206}, "The dry, dusty air of a shut-up room, like an old attic or a box of forgotten books."},
    {51, "tree_0_4_0_musty_earthy", NodeKind::leaf, 58, "MUSTY/EARTHY", {92, 138, 118}, "A damp soil note with a mushroom edge, like freshly dug earth or a forest floor after rain."},
    {50, "tree_0_4_0_animalic", NodeKind::leaf, 58, "ANIMALIC", {110, 150, 200}, "A musky barnyard note, like wet dog fur, old leather or the inside of a horse stable."},
    {49, "tree_0_4_0_meaty_brothy", NodeKind::leaf, 58, "MEATY BROTHY", {40, 130, 170}, "A savoury, umami note, like a crumbled stock cube, a mug of beef broth or gravy."},
    {48, "tree_0_4_0_phenolic", NodeKind::leaf, 58, "PHENOLIC", {38, 192, 214}, "A harsh, smoky-plastic off-note that lingers in the mouth. It recalls a fresh sticking plaster or coal-tar soap."},
    {47, "tree_0_4_1", NodeKind::branch, 59, "CHEMICAL", {24, 204, 222}, "", 6, {46, 45, 44, 43, 42, 41}},
    {46, "tree_0_4_1_bitter", NodeKind::leaf, 47, "BITTER", {60, 128, 150}, "The basic taste of tonic water, dark beer or the white pith of an orange: firm, lingering and pleasant in small doses."},
    {45, "tree_0_4_1_salty", NodeKind::leaf, 47, "SALTY", {190, 240, 250}, "A basic taste, as in a salted pretzel; in coffee it is usually faint, a savoury edge under the other flavours."},
    {44, "tree_0_4_1_medicinal", NodeKind::leaf, 47, "MEDICINAL", {104, 214, 220}, "The sweetish, clinical smell of a chemist's shop, like a spoonful of cough syrup or a menthol throat sweet."},
    {43, "tree_0_4_1_petroleum", NodeKind::leaf, 47, "PETROLEUM", {40, 152, 176}, "A heavy, oily chemical note, like petrol fumes at a filling station or a tin of paraffin in the shed."},
    {42, "tree_0_4_1_skunky", NodeKind::leaf, 47, "SKUNKY", {120, 174, 140}, "A rank, sulphurous, musky smell at the back of the nose. Picture a skunk's spray or a bottle of beer left out in the sun."},
    {41, "tree_0_4_1_rubber", NodeKind::leaf, 47, "RUBBER", {110, 116, 140}, "The smell of warm rubber, like a bicycle inner tube, a car tyre or a new pair of wellington boots."},
    {40, "tree_0_5", NodeKind::branch, 114, "ROASTED", {201, 73, 48}, "", 4, {39, 38, 37, 32}},
    {39, "tree_0_5_pipe_tobacco", NodeKind::leaf, 40, "PIPE TOBACCO", {156, 132, 92}, "Rich, sweet and aromatic, like the smell of an open pouch of unlit pipe tobacco."},
    {38, "tree_0_5_tobacco", NodeKind::leaf, 40, "TOBACCO", {194, 116, 72}, "A dry, brown and leafy note, like the inside of a cigarette packet or cured tobacco leaves."},
    {37, "tree_0_5_0", NodeKind::branch, 40, "BURNT", {176, 104, 88}, "", 4, {36, 35, 34, 33}},
    {36, "tree_0_5_0_acrid", NodeKind::leaf, 37, "ACRID", {18, 7, 4}, "A stinging burnt note that catches in the throat. Think of blackened toast or sugar scorched black in a pan."},
    {35, "tree_0_5_0_ashy", NodeKind::leaf, 37, "ASHY", {182, 142, 126}, "The stale, dusty side of burning, like cigarette ash or a cold fireplace the next morning."},
    {34, "tree_0_5_0_smoky", NodeKind::leaf, 37, "SMOKY", {140, 130, 136}, "Woody smoke rather than char, like smoked bacon or the air near a bonfire on an autumn evening."},
    {33, "tree_0_5_0_brown_roast", NodeKind::leaf, 37, "BROWN, ROAST", {184, 92, 48}, "A deep roasted note of well-browned food, like toasted bread crusts or the crisp edges of a roast potato."},
    {32, "tree_0_5_1", NodeKind::branch, 40, "CEREAL", {226, 150, 90}, "", 2, {31, 30}},
    {31, "tree_0_5_1_grain", NodeKind::leaf, 32, "GRAIN", {240, 202, 142}, "A dry, toasty cereal note, like plain crackers, cooked oats or a bowl of breakfast cereal."},
    {30, "tree_0_5_1_malt", NodeKind::leaf, 32, "MALT", {204, 124, 64}, "A sweet, toasty and bready grain note, like a malted milk drink or a pint of malty beer."},
    {29, "tree_0_6", NodeKind::branch, 114, "SPICES", {173, 33, 62}, "", 3, {28, 27, 26}},
    {28, "tree_0_6_pungent", NodeKind::leaf, 29, "PUNGENT", {226, 62, 84}, "A strong, sharp and nose-tingling spice note, like fresh horseradish, hot mustard or raw onion."},
    {27, "tree_0_6_pepper", NodeKind::leaf, 29, "PEPPER", {170, 120, 120}, "A hot, woody and slightly citrusy spice note, like freshly ground black pepper."},
    {26, "tree_0_6_0", NodeKind::branch, 29, "BROWN SPICE", {196, 102, 84}, "", 4, {25, 24, 23, 22}},
    {25, "tree_0_6_0_anise", NodeKind::leaf, 26, "ANISE", {202, 122, 144}, "A sweet, liquorice-like spice note, like fennel seeds, star anise or black jelly beans."},
    {24, "tree_0_6_0_nutmeg", NodeKind::leaf, 26, "NUTMEG", {206, 142, 98}, "Sweet and a little piney, the soft warmth of fresh nutmeg grated over a custard tart or a mug of eggnog."},
    {23, "tree_0_6_0_cinnamon", NodeKind::leaf, 26, "CINNAMON", {208, 92, 60}, "A sweet, woody bark spice with a gentle heat, like cinnamon toast, apple pie or a sticky cinnamon bun."},
    {22, "tree_0_6_0_clove", NodeKind::leaf, 26, "CLOVE", {164, 112, 92}, "A warm, pungent spice note that can almost numb the tongue, like whole cloves or mulled wine."},
    {21, "tree_0_7", NodeKind::branch, 114, "NUTTY/COCOA", {168, 123, 100}, "", 2, {20, 16}},
    {20, "tree_0_7_0", NodeKind::branch, 21, "NUTTY", {212, 162, 120}, "", 3, {19, 18, 17}},
    {19, "tree_0_7_0_peanuts", NodeKind::leaf, 20, "PEANUTS", {232, 190, 140}, "An earthy, roasted nuttiness, like a handful of salted peanuts or a spoonful of peanut butter."},
    {18, "tree_0_7_0_hazelnut", NodeKind::leaf, 20, "HAZELNUT", {186, 136, 98}, "Buttery and sweet, like toasted hazelnuts or a spoonful of chocolate hazelnut spread."},
    {17, "tree_0_7_0_almond", NodeKind::leaf, 20, "ALMOND", {242, 214, 184}, "A mild, sweet nut note with a marzipan edge, like whole almonds or a drop of almond extract."},
    {16, "tree_0_7_1", NodeKind::branch, 21, "COCOA", {190, 100, 96}, "", 2, {15, 14}},
    {15, "tree_0_7_1_chocolate", NodeKind::leaf, 16, "CHOCOLATE", {200, 130, 76}, "A sweet, rounded cocoa note, like a bar of milk chocolate or a cup of hot chocolate."},
    {14, "tree_0_7_1_dark_chocolate", NodeKind::leaf, 16, "DARK CHOCOLATE", {62, 36, 28}, "Bittersweet and deep, with a dry finish, like a square of dark chocolate."},
    {13, "tree_0_8", NodeKind::branch, 114, "SWEET", {230, 88, 50}, "", 5, {8, 12, 11, 10, 9}},
    {8, "tree_0_8_0", NodeKind::branch, 13, "BROWN SUGAR", {212, 90, 89}, "", 4, {7, 6, 5, 4}},
    {7, "tree_0_8_0_molasses", NodeKind::leaf, 8, "MOLASSES", {49, 13, 15}, "A dark, heavy sweetness with a bitter, almost burnt edge, like black treacle on a spoon or a sticky ginger cake."},
    {6, "tree_0_8_0_maple_syrup", NodeKind::leaf, 8, "MAPLE SYRUP", {236, 150, 70}, "A woody, caramel-like sweetness, like maple syrup poured over a stack of pancakes."},
    {5, "tree_0_8_0_caramelized", NodeKind::leaf, 8, "CARAMELIZED", {196, 104, 52}, "A toasty, browned-sugar sweetness, like caramel sauce or the crust on a creme brulee."},
    {4, "tree_0_8_0_honey", NodeKind::leaf, 8, "HONEY", {252, 196, 80}, "A mellow, floral sweetness with a waxy, faintly tangy depth, like runny honey on hot toast or a chunk of honeycomb."},
    {12, "tree_0_8_vanilla", NodeKind::leaf, 13, "VANILLA", {252, 226, 190}, "A creamy, sweet and rounded note, like vanilla ice cream or the seeds scraped from a vanilla pod."},
    {11, "tree_0_8_vanillin", NodeKind::leaf, 13, "VANILLIN", {240, 196, 150}, "A sweet, intense and rather one-note vanilla flavour, like vanilla essence or a vanilla-scented candle."},
    {10, "tree_0_8_overall_sweet", NodeKind::leaf, 13, "OVERALL SWEET", {246, 120, 70}, "How sweet the coffee seems overall, in smell and taste, with no sugar added. Think of the natural sweetness of a ripe melon or a cooked carrot."},
    {9, "tree_0_8_sweet_aromatics", NodeKind::leaf, 13, "SWEET AROMATICS", {250, 156, 120}, "A smell that promises sugar without tasting of it, like walking into a bakery or a sweet shop."},
}};
// clang-format on

// Ids are small numbers: a table from id to node, made once, so the lists'
// buttons can ask every frame.
const Node* find_node(int id) {
  // The table's size, above the largest id in nodes (114), so that each of them has a slot. It is
  // no limit on ids: a node given an id of 256 or more would be left out of the table and still be
  // found by the walk at the end, one comparison a row. Raising it costs one pointer a slot.
  static constexpr int id_limit = 256;
  // The lambda runs on the first call and its result is kept for the rest of the run; should two
  // threads make the first call together, the language has one wait for the other. The table holds
  // pointers into nodes, not copies, so a lookup gives the same Node at the same address as a walk
  // does, and the caller has nothing to free. As nodes is const, the table cannot fall behind it.
  static const std::array<const Node*, id_limit> by_id = [] {
    // The empty braces set each slot to nullptr, which is the answer for an id that no node has;
    // without them the slots would start with indeterminate pointers. The ids in nodes run from 4
    // to 114 without a gap, so slots 0 to 3 and 115 to 255 stay null.
    std::array<const Node*, id_limit> t{};
    // An id is not a position: BLACKBERRY has id 105 but lies at position 9, and the rows follow
    // the walk, not the ids, so each row is filed by the id it carries. The range is tested before
    // the cast, since a negative id cast to size_t would become a huge index. Ids must be unique:
    // of two rows with the same id the later would take the slot, and the earlier could no longer
    // be reached by id.
    for (const Node& n : nodes)
      if (n.id >= 0 && n.id < id_limit) t[static_cast<std::size_t>(n.id)] = &n;
    // What the table holds depends on node_count matching the number of rows above. One row too
    // many does not compile, but one too few does: the array would then end in a blank node with
    // id 0, slot 0 would point at it, and find_node(0) would return that blank node where it now
    // returns nullptr. So a node added or removed changes node_count, and its parent's child_count
    // and children, in the same edit.
    return t;
  }();
  // An id in range is settled here with one read, found or not. find_node(111) gives the inner
  // FLORAL, tree_0_0_0, while find_node(3) gives the null of an empty slot and does not go on to
  // the walk. That is sound because the table was filled from the whole of nodes: an empty slot
  // means that no row has the id.
  if (id >= 0 && id < id_limit) return by_id[static_cast<std::size_t>(id)];
  // Reached only with an id below 0 or from 256 up. The -1 that stands for "no target", and for
  // the root's parent, comes this way, matches no row and ends as nullptr, so a caller may pass a
  // node's parent without testing it first. With the present ids this walk finds nothing; it keeps
  // the answer right for a node whose id lies beyond the table.
  for (const Node& n : nodes)
    if (n.id == id) return &n;
  // A normal answer, not an error: callers must test for it before they read the node, as climbing
  // from parent to parent ends here once the root's parent of -1 is asked for.
  return nullptr;
}

// Finds a node by comparing names row by row, with no table behind it, so a miss costs 111
// comparisons; the lookup by id is the one for work done every frame. The match is exact and minds
// case. It is made on the name, not the label: "tree_0_1_0_blackberry" finds BLACKBERRY, while
// "BLACKBERRY" finds nothing. Labels could not serve as keys, since FLORAL and GREEN/VEGETATIVE
// each belong to two nodes.
const Node* find_node(std::string_view name) {
  // The first match wins, so names must stay unique, as they are now: a second row with the same
  // name would never be returned. "tree_0_1_0_blackberry" is met at the tenth row, after the root,
  // the FLORAL branch with its five nodes below, FRUITY and BERRY. The pointer leads into nodes
  // itself and stays good for the whole run, whatever becomes of the text that name views.
  for (const Node& n : nodes)
    if (n.name == name) return &n;
  // An empty name ends here too, since each row has a name. Callers that take names from outside
  // the program need to handle this result.
  return nullptr;
}

}  // namespace lexicon
