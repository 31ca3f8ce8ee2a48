#include "core/sovellus_ikkunat.h"
#include "shell/aloitus.h"

int main(int argc, char* argv[])
{
    Sovellus app(argc, argv);
    return Main(app.arguments().mid(1));
}
