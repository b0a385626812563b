// For reference beside the game: a plain ncurses program that draws a screen
// of coloured text the size of the game's and waits for a key in getch(), as
// the best terminal programs wait. Ends at any key or signal.
#include <curses.h>

int main() {
    initscr();
    raw();
    noecho();
    keypad(stdscr, TRUE);
    curs_set(0);
    if (has_colors()) {
        start_color();
        init_pair(1, COLOR_YELLOW, COLOR_BLACK);
        init_pair(2, COLOR_MAGENTA, COLOR_BLACK);
    }
    for (int row = 0; row < 12; ++row) {
        attrset(COLOR_PAIR(1 + row % 2) | A_BOLD);
        mvaddstr(row, 10, "################  a row of the picture  ################");
    }
    attrset(COLOR_PAIR(1) | A_BOLD);
    mvaddstr(14, 29, "Press any key: waiting");
    refresh();
    getch();
    endwin();
    return 0;
}
