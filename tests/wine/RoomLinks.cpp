// A program of nothing but one room of the platform, linked whole: it builds only when
// everything the room calls is in the room or in the rooms it may use.
int main() {
    return 0;
}
