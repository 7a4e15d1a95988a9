#include "kestro_server_app/src/kestro_server_main.h"

int main(int argc, char **argv)
{
    return kestroServerMain(argc, argv);
}
