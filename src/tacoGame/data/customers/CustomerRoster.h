#pragma once
// The roster: one row per customer, in customer-number order (row 1 first). Saved progress is
// stored by this number, so a row never moves.
//
// X(ArtName, shown name, closer, first game, colour label, favourite order bottom to top)
// Each row makes the class Customer<ArtName> (Customers.h); the art name is the row's first
// token as text.
// clang-format off
#define TACO_CUSTOMER_ROSTER(X) \
    X(Quib, "Quib", true, "Zanbo's Taco Vorla!", "emerald", "soft chicken mild pintobeans tomatoes onions") \
    X(Gustin, "Gustin", true, "Zanbo Ferrick", "lightred", "hard pork sourcream blackbeans guacamole onions special") \
    X(Sayomi, "Sayomi", true, "Zanbo's Sandorio", "yellow", "pita chicken verde peppers cheese onions sourcream") \
    X(Kendrith, "Kendrith", true, "Zanbo Ferrick", "lime", "soft steak special jalapenos pintobeans brownrice") \
    X(Parro, "Parro", true, "Zanbo's Taco Vorla!", "purple", "pita pork hot peppers lettuce sourcream") \
    X(Meko, "Meko", true, "Zanbo's Taco Vorla!", "yelloworange", "hard chicken blackbeans whiterice tomatoes special") \
    X(Yvolde, "Yvolde", true, "Zanbo's Taco Vorla!", "pink", "pita steak brownrice lettuce tomatoes peppers") \
    X(Brisley, "Brisley", false, "Zanbo Ferrick", "midred", "hard beef lettuce whiterice mild cheese sourcream") \
    X(Sakeo, "Sakeo", false, "Zanbo's Pizzeria", "lime", "soft beef brownrice cheese peppers onions mild") \
    X(Drommel, "Drommel", false, "Zanbo Ferrick", "brown", "soft chicken mild onions whiterice tomatoes mild") \
    X(Nolla, "Nolla", false, "Zanbo Ferrick", "lime", "soft chicken nacho tomatoes lettuce sourcream") \
    X(Emilo, "Emilo", false, "Zanbo's Pizzeria", "yelloworange", "pita beef sourcream blackbeans pintobeans lettuce guacamole") \
    X(Ulvana, "Ulvana", false, "Zanbo Ferrick", "dustyblue", "hard chicken lettuce cheese onions verde") \
    X(Selwen, "Selwen", false, "Zanbo's Sandorio", "skyblue", "soft beef sourcream pintobeans onions lettuce") \
    X(Torvil, "Torvil", false, "Zanbo Ferrick", "lime", "hard beef tomatoes cheese tomatoes mild tomatoes") \
    X(IlsenaVantucci, "Ilsena Vantucci", false, "Zanbo's Pizzeria", "deepred", "hard chicken nacho whiterice cheese onions mild") \
    X(Wendle, "Wendle", false, "Zanbo Ferrick", "fire", "soft beef cheese lettuce onions cheese mild") \
    X(Pivessa, "Pivessa", false, "Zanbo's Sandorio", "lime", "soft chicken mild whiterice tomatoes peppers lettuce") \
    X(Fenna, "Fenna", false, "Zanbo's Taco Vorla!", "yellow", "hard chicken lettuce special cheese sourcream") \
    X(BigDruvo, "Big Druvo", false, "Zanbo Ferrick", "lightred", "pita beef whiterice tomatoes pintobeans cheese guacamole") \
    X(Welma, "Welma", false, "Zanbo's Pizzeria", "skyblue", "hard chicken tomatoes cheese jalapenos hot") \
    X(Jassel, "Jassel", false, "Zanbo's Taco Vorla!", "lightred", "pita pork hot whiterice onions tomatoes") \
    X(Caddock, "Caddock", false, "Zanbo's Pizzeria", "skyblue", "hard pork brownrice onions peppers cheese sourcream") \
    X(Ramiello, "Ramiello", false, "Zanbo's Taco Vorla!", "emerald", "soft steak peppers onions blackbeans sourcream") \
    X(Jebbert, "Jebbert", false, "Zanbo's Sandorio", "brown", "pita pork blackbeans whiterice pintobeans brownrice hot") \
    X(Fernella, "Fernella", false, "Zanbo Ferrick", "seafoam", "soft steak peppers verde tomatoes pintobeans mild") \
    X(BrigoFan, "Brigo Fan!", false, "Zanbo's Pizzeria", "purple", "pita pork onions pintobeans onions special sourcream") \
    X(Kvetla, "Kvetla", false, "Zanbo's Pizzeria", "pink", "hard chicken onions verde cheese onions nacho") \
    X(Ambrin, "Ambrin", false, "Zanbo's Pizzeria", "bluepurple", "pita steak blackbeans guacamole special cheese jalapenos") \
    X(Gudrane, "Gudrane", false, "Zanbo's Sandorio", "fire", "soft pork mild cheese lettuce guacamole") \
    X(Dovan, "Dovan", false, "Zanbo's Sandorio", "emerald", "hard chicken whiterice hot cheese jalapenos lettuce") \
    X(Rosamel, "Rosamel", false, "Zanbo's Pizzeria", "midred", "soft steak brownrice cheese onions sourcream") \
    X(LittleTazzino, "Little Tazzino", false, "Zanbo's Pizzeria", "deepred", "hard pork hot nacho lettuce hot jalapenos") \
    X(Elspa, "Elspa", false, "Zanbo Ferrick", "seafoam", "hard beef guacamole cheese whiterice guacamole blackbeans") \
    X(AlbreccoVantucci, "Albrecco Vantucci", false, "Zanbo's Pizzeria", "deepred", "hard steak special jalapenos peppers tomatoes cheese") \
    X(Briska, "Briska", false, "Zanbo's Sandorio", "yelloworange", "pita chicken blackbeans verde whiterice onions") \
    X(CorvinOrWynna, "CorvinOrWynna", false, "Zanbo Ferrick", "dustyblue", "hard beef lettuce onions sourcream tomatoes hot") \
    X(SettivoVantucci, "Settivo Vantucci", false, "Zanbo's Pizzeria", "deepred", "pita steak pintobeans guacamole brownrice sourcream") \
    X(Corla, "Corla", false, "Zanbo Ferrick", "purple", "hard beef whiterice jalapenos tomatoes verde") \
    X(Bratch, "Bratch", false, "Zanbo Ferrick", "yellow", "soft pork lettuce cheese blackbeans onions mild") \
    X(Orlenna, "Orlenna", false, "Zanbo's Pizzeria", "yelloworange", "pita chicken nacho whiterice blackbeans peppers") \
    X(Norric, "Norric", false, "Zanbo's Pizzeria", "lightred", "hard steak onions guacamole cheese brownrice sourcream") \
    X(Pelton, "Pelton", false, "Zanbo Ferrick", "midred", "hard pork verde cheese special peppers jalapenos") \
    X(Barlo, "Barlo", false, "Zanbo's Sandorio", "dustyblue", "pita steak whiterice cheese hot whiterice hot") \
    X(Lumo, "Lumo", false, "Zanbo's Sandorio", "midblue", "hard chicken brownrice pintobeans nacho onions sourcream") \
    X(Wrenna, "Wrenna", false, "Zanbo's Pizzeria", "seafoam", "pita beef lettuce verde peppers guacamole verde") \
    X(Onorio, "Onorio", false, "Zanbo's Sandorio", "lime", "hard pork whiterice brownrice whiterice blackbeans special") \
    X(Gwenna, "Gwenna", false, "Zanbo's Pizzeria", "dustyblue", "soft steak brownrice sourcream tomatoes cheese") \
    X(Ravick, "Ravick", false, "Zanbo's Sandorio", "skyblue", "hard chicken blackbeans jalapenos onions cheese hot") \
    X(Mirette, "Mirette", false, "Zanbo's Pizzeria", "forest", "hard beef lettuce peppers special tomatoes guacamole") \
    X(Tobbrek, "Tobbrek", false, "Zanbo Ferrick", "dustyblue", "pita pork pintobeans tomatoes brownrice nacho") \
    X(Constavia, "Constavia", false, "Zanbo Ferrick", "bluepurple", "soft chicken whiterice blackbeans lettuce verde") \
    X(Pellam, "Pellam", false, "Zanbo Ferrick", "midred", "hard steak peppers cheese peppers guacamole peppers") \
    X(ZanboFerrick, "Zanbo Ferrick", false, "Zanbo Ferrick", "midblue", "hard pork blackbeans cheese special whiterice sourcream")
// clang-format on
