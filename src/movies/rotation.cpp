// The movie rotation of the two rotating panels, one movie further every tick.
#include "app/vtpro3.h"
#include "movies/rotation_rules.h"

void VTPro3::Timer2_Timer() {
    movieNumber = rotation::nextMovieNumber(movieNumber);
    // Both panels get the movie, swfTwo also while the tool view hides it.
    swfOne->setMovie(rotation::movieAddress(publisherUrl, movieNumber));
    swfTwo->setMovie(rotation::movieAddress(publisherUrl, movieNumber));
}
