#include "kestro_server_app/kestro_server_main.h"

int main(int argc, char **argv)
{
    return kestroServerMain(argc, argv);
}
