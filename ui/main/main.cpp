#include "Application.h"

int main(int argc, char **argv)
{
    pelorin::Application app(argc, argv);
    return 0;
}
