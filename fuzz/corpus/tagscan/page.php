<?php
$Title = "Site Log";
require_once("Lib/LogService.php");
?>
<HTML>
<BODY>
	<H1><?php echo $Title; ?></H1>
	<UL>
	<?php foreach ($Rows as $Row) { ?>
		<LI CLASS="<?php echo $Row->Kind ?>"><A HREF=<?php echo $Row->Url ?>>Entry</A></LI>
	<?php } // LogService::Write("<BR>"); ?>
	</UL>
	<%= Response.Write("<P>") %>
</BODY>
</HTML>
