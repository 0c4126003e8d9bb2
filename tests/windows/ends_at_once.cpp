// ends_at_once [items...]: a program that ends as soon as it starts, with its argument count
// (the program's name included) as its exit code, so that a caller can tell its own run's end.
int main(int argc, char**)
{
    return argc;
}
