#!/usr/bin/perl -w
use strict;
my ($x, @list, %hash) = (1..5, 0x1F_ff, .5, 1e-5);
print "a \"quoted\" # string\n" if $x eq $ARGV[0];
$_foo = 'it''s' . $^W . $#list;
foreach my $k (keys %hash) { $s .= $k x= 3 <=> 4; }
$y **= 2; $z ||= $a && $b; $w =~ s/a/b/; # end
