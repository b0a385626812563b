// For reference beside the game: a plain ncurses program drawing the same
// change as a step of level 2's rock - the floor of blocks, the hero, and a
// rock that rolls one cell to the left each step - so that the bytes a step
// costs through curses' own optimisation can be set beside the game's.
// Ends at any key, or after the rock has rolled to the hero a few times.
#include <clocale>

#include <curses.h>

int main() {
    std::setlocale(LC_ALL, "");
    initscr();
    raw();
    noecho();
    nodelay(stdscr, TRUE);
    curs_set(0);
    if (has_colors()) {
        start_color();
        init_pair(1, COLOR_CYAN, COLOR_BLACK);
        init_pair(2, COLOR_WHITE, COLOR_BLACK);
        init_pair(3, COLOR_MAGENTA, COLOR_BLACK);
    }
    attrset(COLOR_PAIR(1));
    for (int col = 0; col < 79; ++col) mvaddstr(14, col, "\xe2\x96\x88");
    attrset(COLOR_PAIR(3) | A_BOLD);
    mvaddstr(13, 3, "X");
    attrset(COLOR_PAIR(2));
    mvaddstr(0, 0, "rolling");
    refresh();
    for (int round = 0; round < 20 && getch() == ERR; ++round) {
        for (int col = 47; col > 4 && getch() == ERR; --col) {
            mvaddstr(13, col, "O ");
            refresh();
            napms(20);
        }
        mvaddstr(13, 4, " ");
    }
    endwin();
    return 0;
}
